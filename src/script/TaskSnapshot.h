// The task snapshot string: a task's whole position (block, call and loop stacks,
// marker, instruction index and script name) as text, written by TASK_INFO and
// read back by TASK_START. Numbers are hexadecimal with the letters "a"-"p".
#pragma once

#include <string>
#include <string_view>

namespace vx::script {

class ScriptMachine;
struct ScriptTask;

std::string writeTaskSnapshot(const ScriptMachine& m, const ScriptTask& task);
// Restores the task; returns 0, or -1 after a message.
int readTaskSnapshot(ScriptMachine& m, ScriptTask& task, std::string_view text);

}  // namespace vx::script
