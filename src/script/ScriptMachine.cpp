/*
 * Sets up the script machine and answers small questions about the running script: where the
 * current task is, whether the run was aborted, the script name for a number, and how errors and
 * plain boxes reach the host's message reporter.
 */
#include "script/ScriptMachine.h"

#include "base/ProcessState.h"
#include "base/ShiftJis.h"
#include "messages/MessageReporter.h"

namespace vx::script {

ScriptMachine::ScriptMachine(ScriptHost& h, ObjectTree& taskTree, CommandDispatch commandHandlers)
    : host(h),
      handlers(commandHandlers),
      evaluator(*this),
      args(*this),
      tasks(taskTree),
      process_(h.process()) {
  // The random generator is seeded from the host's tick count when the machine is built.
  random.seed32(host.ticks());
}

ScriptMachine::~ScriptMachine() = default;

bool ScriptMachine::currentLocation(ScriptLocation& where) const {
  ScriptTask* task = run.currentTask;
  // Before the script list loads, or while no task or view is current, there is no location.
  if (!scripts.listLoaded || !task || !task->view) return false;
  where.file = std::string(scriptName(task->script));
  where.line = task->view->lineOf(run.currentIndex);
  return true;
}

bool ScriptMachine::engineAborted() const {
  return process_.abortFlag != 0;
}

void ScriptMachine::abortRun() {
  process_.abortFlag = 1;
}

int ScriptMachine::reportError(int number, std::initializer_list<MessageArg> a) {
  host.messages().reportScript(number, true, a);
  // Always -1, so a failing path can end with `return reportError(...)`.
  return -1;
}

void ScriptMachine::showPlainBox(std::string_view utf8Text) {
  // Converts to Shift JIS; if conversion fails, the original UTF-8 bytes are shown unchanged.
  std::string text = sjis::fromUtf8(utf8Text).value_or(std::string(utf8Text));
  host.messages().showBox("", text);
}

std::string_view ScriptMachine::scriptName(int32_t n) const {
  // A negative or too-large number gives an empty name rather than failing.
  return n >= 0 && static_cast<size_t>(n) < scripts.names.size()
             ? std::string_view(scripts.names[n])
             : std::string_view();
}

}  // namespace vx::script
