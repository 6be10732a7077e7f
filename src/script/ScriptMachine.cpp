#include "script/ScriptMachine.h"

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"

namespace vx::script {

ScriptMachine::ScriptMachine(Engine& e, CommandHandlers commandHandlers)
    : engine(e), handlers(commandHandlers), evaluator(*this), args(*this), tasks(e.trees.tasks) {
  random.seed32(e.platform.ticks());
  // The reporter names the failing script file and line of the current task.
  engine.messages.currentScriptLocation = [this](ScriptLocation& where) {
    ScriptTask* task = run.currentTask;
    if (!scripts.listLoaded || !task || !task->view) return false;
    where.file = std::string(scriptName(task->script));
    where.line = task->view->lineOf(run.currentIndex);
    return true;
  };
}

ScriptMachine::~ScriptMachine() { engine.messages.currentScriptLocation = nullptr; }

bool ScriptMachine::engineAborted() const { return engine.process.abortFlag != 0; }

int ScriptMachine::reportError(int number, std::initializer_list<MessageArg> a) {
  engine.messages.reportScript(number, true, a);
  return -1;
}

void ScriptMachine::showPlainBox(std::string_view utf8Text) {
  std::string text = sjis::fromUtf8(utf8Text).value_or(std::string(utf8Text));
  engine.messages.showBox("", text);
}

std::string_view ScriptMachine::scriptName(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < scripts.names.size() ? std::string_view(scripts.names[n]) : std::string_view();
}

}  // namespace vx::script
