// Small helpers shared by the command handlers.
#pragma once

#include <span>
#include <string_view>

#include "app/Engine.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"
#include "script/ScriptMachine.h"

namespace vx::script::commands {

// The value in an argument's length field (a structural target), 0 when absent.
inline int32_t targetOf(std::span<const ArgumentRecord> a, size_t position) {
  return position < a.size() ? static_cast<int32_t>(a[position].length) : 0;
}

// A fatal message from a handler: the handler then yields with -1.
inline int8_t fail(ScriptMachine& m, int number, std::initializer_list<MessageArg> args = {}) {
  m.reportError(number, args);
  return -1;
}

// True when an evaluation just failed with a message (the abort flag is set).
inline bool evaluationStopped(ScriptMachine& m) {
  return m.evaluator.failed() && m.engineAborted();
}

}  // namespace vx::script::commands
