// Engine information, command options, the message box and the script machine's
// share of SYSTEM_COMMAND (revision, debug log).
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {
constexpr int kCommandOptionsSlot = 14, kMessageBoxSlot = 10, kScriptInfoSlot = 94, kSystemCommandSlot = 116;
constexpr int64_t kCommandSetRevision = 502;
}  // namespace

int8_t unknownCommand(Engine& e) { return fail(e.script, msg::kUnknownCommand, {int64_t{e.script.currentInstruction().slot}}); }
int8_t noOperation(Engine&) { return 0; }
int8_t bindOnly(Engine& e) { return e.script.args.bind(e.script.currentInstruction().slot) != 0 ? -1 : 0; }
// A command this build does not have: the run stops with a message naming it, as the
// unknown-command handler would, rather than going on as if the command had worked.
int8_t notYetAvailable(Engine& e) {
  ScriptMachine& m = e.script;
  return fail(m, msg::kNotInThisBuild, {std::string(m.commands.name(m.currentInstruction().slot))});
}

int8_t scriptInfo(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kScriptInfoSlot) != 0) return -1;
  VariableReference dest = m.args.destination(5);
  int64_t count = static_cast<int64_t>(m.scripts.names.size());
  int64_t n = m.args.value(4, 0);
  if (m.args.has(1)) m.storeNumber(dest, count);
  else if (m.args.has(2)) m.storeNumber(dest, m.args.has(4) && n >= 1 && n <= count ? m.scripts.values[n - 1] : 0);
  else if (m.args.has(0)) m.storeText(dest, m.args.has(4) ? m.scriptName(static_cast<int32_t>(n - 1)) : std::string_view());
  else if (m.args.has(3)) m.storeNumber(dest, m.host.engineFlag);
  return m.engineAborted() ? -1 : 0;
}

int8_t commandOptions(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kCommandOptionsSlot) != 0) return -1;
  for (int p = 3; p <= 99; ++p)
    if (m.args.has(p)) m.commandOptions[p - 2] = static_cast<uint8_t>(m.args.value(p) & 0xFF);
  return 0;
}

int8_t messageBox(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kMessageBoxSlot) != 0) return -1;
  if (m.args.has(20)) return 0;
  VariableReference answer = m.args.destination(11);
  if (m.args.has(16)) {
    // The one-line input dialog is not part of this platform layer yet: it is
    // answered with its pre-filled text, as if OK was pressed at once.
    std::string entered(m.args.text(9));
    int64_t limit = m.args.value(17, 0);
    if (limit > 0 && entered.size() > static_cast<size_t>(limit)) entered.resize(static_cast<size_t>(limit));
    m.storeText(m.args.destination(10), entered);
    m.storeNumber(answer, 1);
    return m.engineAborted() ? -1 : 0;
  }
  platform::BoxButtons buttons = platform::BoxButtons::Ok;
  if (m.args.has(15)) buttons = platform::BoxButtons::YesNoCancel;
  else if (m.args.has(14)) buttons = platform::BoxButtons::YesNo;
  else if (m.args.has(13)) buttons = platform::BoxButtons::OkCancel;
  static constexpr platform::BoxIcon kIcons[] = {platform::BoxIcon::None, platform::BoxIcon::Information,
                                                 platform::BoxIcon::Question, platform::BoxIcon::Warning,
                                                 platform::BoxIcon::Error};
  int64_t icon = m.args.value(19, 0);
  auto result = e.platform.showMessageBox(sjis::toUtf8Lossy(m.args.text(0)), sjis::toUtf8Lossy(m.args.text(1)), buttons,
                                          kIcons[icon >= 0 && icon <= 4 ? icon : 0]);
  int64_t code = 1;
  if (result == platform::BoxAnswer::No) code = 2;
  if (result == platform::BoxAnswer::Cancel) code = buttons == platform::BoxButtons::YesNoCancel ? 3 : 2;
  if (m.args.has(11)) m.storeNumber(answer, code);
  return m.engineAborted() ? -1 : 0;
}

int8_t systemCommand(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kSystemCommandSlot) != 0) return -1;
  switch (m.args.value(0)) {
    case 1: m.storeNumber(m.args.destination(1), kCommandSetRevision); break;
    case 51: e.debugLog.remove(); break;
    case 52: e.debugLog.write(devtools::DebugLog::kFileName, true, m.args.text(22)); break;
    default: break;  // the other sub-commands belong to the system services
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::script::commands
