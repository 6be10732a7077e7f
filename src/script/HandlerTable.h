// The fixed binding of the 121 command slots to handlers, and the pause-aware
// prologue that every instruction runs through while the player is paused.
#pragma once

#include <array>
#include <string_view>

#include "script/CommandHandler.h"

namespace vx::script {

struct HandlerBinding {
  int slot;
  std::string_view name;  // the command's name, or "" for slots without a command
  CommandHandler handler;
};

const std::array<HandlerBinding, kCommandSlots>& handlerTable();
int8_t pauseAwarePrologue(Engine& e);

}  // namespace vx::script
