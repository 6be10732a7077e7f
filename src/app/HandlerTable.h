// The handler table: which function runs each of the 121 command slots. It binds the
// handlers of every subsystem, so it lives with the engine that composes them; the
// script machine receives the bare handler array at construction and never needs to
// know which subsystem a handler belongs to.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "script/CommandHandler.h"
#include "script/CommandTable.h"

namespace vx {

struct HandlerBinding {
  int slot;
  std::string_view name;  // the slot's name in the command table
  script::CommandHandler handler;
};

const std::array<HandlerBinding, script::kCommandSlotCount>& handlerTable();
// The handlers alone, indexed by slot: what the script machine dispatches through.
script::CommandHandlers commandHandlers();

}  // namespace vx
