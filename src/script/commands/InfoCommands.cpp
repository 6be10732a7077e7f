// Engine information, command options and the message box.
#include <algorithm>

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {
// Provides the fallback slot handlers and three commands that query the engine or use the
// platform. SCRIPT_INFO stores one answer about the loaded scripts, and COMMAND_OPTIONS copies
// byte values into the per-slot command options. MESSAGE_BOX shows either an input dialog or a
// button box and stores the answer. Text sent to the platform is converted from Shift_JIS to
// UTF-8, and entered text is converted back.
constexpr auto kCommandOptions = command("COMMAND_OPTIONS"), kMessageBox = command("MESSAGE_BOX"),
               kScriptInfo = command("SCRIPT_INFO");
}  // namespace

int8_t unknownCommand(Engine& e) {
  return fail(e.script, msg::kUnknownCommand, {int64_t{e.script.currentInstruction().slot}});
}
int8_t noOperation(Engine&) {
  return 0;
}
int8_t bindOnly(Engine& e) {
  // Only the bind result matters; a failed bind yields -1.
  return e.script.args.bind(e.script.currentInstruction().slot) != 0 ? -1 : 0;
}
// A command this build does not have: the run stops with a message naming it, as the
// unknown-command handler would, rather than going on as if the command had worked.
int8_t notYetAvailable(Engine& e) {
  ScriptMachine& m = e.script;
  return fail(m, msg::kNotInThisBuild, {std::string(m.commands.name(m.currentInstruction().slot))});
}

int8_t scriptInfo(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kNumber = kScriptInfo.param("number");
  if (m.args.bind(kScriptInfo.slot) != 0) return -1;
  VariableReference dest = m.args.destination(kScriptInfo.param("result"));
  int64_t count = static_cast<int64_t>(m.scripts.names.size());
  int64_t n = m.args.value(kNumber, 0);
  // The first selector present wins, in the order count, value, name, flag. For value, a number
  // outside 1..count stores 0; otherwise element n - 1 is read. Giving no selector stores nothing.
  if (m.args.has(kScriptInfo.param("count")))
    m.storeNumber(dest, count);
  else if (m.args.has(kScriptInfo.param("value")))
    m.storeNumber(dest, m.args.has(kNumber) && n >= 1 && n <= count ? m.scripts.values[n - 1] : 0);
  else if (m.args.has(kScriptInfo.param("name")))
    m.storeText(
        dest, m.args.has(kNumber) ? m.scriptName(static_cast<int32_t>(n - 1)) : std::string_view());
  else if (m.args.has(kScriptInfo.param("flag")))
    m.storeNumber(dest, m.hostValues.engineFlag);
  return m.engineAborted() ? -1 : 0;
}

int8_t commandOptions(Engine& e) {
  ScriptMachine& m = e.script;
  // Parameter p sets the option of the slot two below it: "layer" (3) is LAYER's (1).
  constexpr int kFirst = kCommandOptions.param("layer");
  // Example from the comment above: "layer" is parameter 3 and LAYER is slot 1, so the offset is
  // 2. The static_assert checks that TASK_INFO maps the same way.
  constexpr int kSlotOffset = kFirst - command("LAYER").slot;
  static_assert(kCommandOptions.param("task_info") - kSlotOffset == command("TASK_INFO").slot);
  if (m.args.bind(kCommandOptions.slot) != 0) return -1;
  for (int p = kFirst; p <= kMaxParameterNumber; ++p)
    if (m.args.has(p))
      m.commandOptions[p - kSlotOffset] = static_cast<uint8_t>(m.args.value(p) & 0xFF);
  return 0;
}

int8_t messageBox(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kResult = kMessageBox.param("result");
  if (m.args.bind(kMessageBox.slot) != 0) return -1;
  // "disabled" returns before anything is shown or stored.
  if (m.args.has(kMessageBox.param("disabled"))) return 0;
  VariableReference answer = m.args.destination(kResult);
  if (m.args.has(kMessageBox.param("input"))) {
    platform::InputDialogRequest request;
    request.caption = sjis::toUtf8Lossy(m.args.text(kMessageBox.param("caption")));
    request.prompt = sjis::toUtf8Lossy(m.args.text(kMessageBox.param("text")));
    request.text = sjis::toUtf8Lossy(m.args.text(kMessageBox.param("default_text")));
    int64_t limit = m.args.value(kMessageBox.param("max_length"), 0);
    // A limit of 0 or less, or one at or above kMaxTextBytes, becomes 0, meaning no character
    // limit.
    request.maxCharacters =
        limit > 0 && limit < static_cast<int64_t>(kMaxTextBytes) ? static_cast<int>(limit) : 0;
    // The dialog is used with the mouse: the cursor shows before it opens.
    e.input.cursor().setVisible(true);
    e.input.applyCursorVisibility();
    std::string entered =
        sjis::fromUtf8(e.platform.showInputDialog(request)).value_or(std::string());
    // The entry holds at most the limit and the 4096-byte text buffer, never half a
    // double-byte character.
    size_t cap = kMaxTextBytes;
    if (request.maxCharacters > 0)
      cap = std::min<size_t>(cap, static_cast<size_t>(request.maxCharacters));
    size_t kept = 0;
    // The cut stops before a character that would cross the cap. With a cap of 3 and a double-byte
    // character at bytes 2–3, only 2 bytes are kept.
    while (kept < entered.size() && kept + sjis::charLength(entered, kept) <= cap)
      kept += sjis::charLength(entered, kept);
    entered.resize(kept);
    m.storeText(m.args.destination(kMessageBox.param("input_result")), entered);
    // After an input dialog the answer is always 1, whatever the dialog returned.
    m.storeNumber(answer, 1);
    return m.engineAborted() ? -1 : 0;
  }
  platform::BoxButtons buttons = platform::BoxButtons::Ok;
  if (m.args.has(kMessageBox.param("yes_no_cancel")))
    buttons = platform::BoxButtons::YesNoCancel;
  else if (m.args.has(kMessageBox.param("yes_no")))
    buttons = platform::BoxButtons::YesNo;
  else if (m.args.has(kMessageBox.param("ok_cancel")))
    buttons = platform::BoxButtons::OkCancel;
  static constexpr platform::BoxIcon kIcons[] = {
      platform::BoxIcon::None, platform::BoxIcon::Information, platform::BoxIcon::Question,
      platform::BoxIcon::Warning, platform::BoxIcon::Error};
  // An icon number outside 0..4 shows no icon. The default button defaults to 1 and is clamped to
  // 0..3.
  int64_t icon = m.args.value(kMessageBox.param("icon"), 0);
  auto result =
      e.platform.showMessageBox(sjis::toUtf8Lossy(m.args.text(kMessageBox.param("caption"))),
                                sjis::toUtf8Lossy(m.args.text(kMessageBox.param("text"))), buttons,
                                kIcons[icon >= 0 && icon <= 4 ? icon : 0],
                                static_cast<int>(std::clamp<int64_t>(
                                    m.args.value(kMessageBox.param("default_button"), 1), 0, 3)));
  // Yes, Ok and any other answer give 1 and No gives 2. Cancel gives 3 for Yes/No/Cancel boxes and
  // 2 otherwise.
  int64_t code = 1;
  if (result == platform::BoxAnswer::No) code = 2;
  if (result == platform::BoxAnswer::Cancel)
    code = buttons == platform::BoxButtons::YesNoCancel ? 3 : 2;
  // The answer is stored only when "result" was given.
  if (m.args.has(kResult)) m.storeNumber(answer, code);
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::script::commands
