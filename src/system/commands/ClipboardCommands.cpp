// CLIPBOARD_SET and CLIPBOARD_GET: the clipboard's plain text, converted between the
// scripts' Shift-JIS and the desktop's UTF-8.
#include "script/commands/CommandSupport.h"
#include "system/ClipboardText.h"
#include "system/commands/SystemCommands.h"

namespace vx::system_commands {

namespace {
constexpr auto kSet = script::command("CLIPBOARD_SET"), kGet = script::command("CLIPBOARD_GET");
}  // namespace

int8_t clipboardSet(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kSet.slot) != 0) return -1;
  if (!m.args.has(kSet.param("enable"))) return 0;
  e.platform.setClipboardText(system::clipboardTextFromScript(m.args.text(kSet.param("text"))));
  return 0;
}

int8_t clipboardGet(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kGet.slot) != 0) return -1;
  if (!m.args.has(kGet.param("enable"))) return 0;
  std::optional<std::string> text = e.platform.clipboardText();
  // Nothing to read: the command yields and the script tries again next frame.
  if (!text) return -1;
  m.storeText(m.args.destination(kGet.param("result")), system::clipboardTextForScript(*text));
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::system_commands
