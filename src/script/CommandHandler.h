// The shape of a command handler: it reads the run state through the engine and
// returns 0 to continue with the next instruction or non-zero to yield the task. The
// engine hands the script machine one handler per command slot.
#pragma once

#include <cstdint>
#include <span>

#include "script/CommandTable.h"

namespace vx {
class Engine;
}

namespace vx::script {

using CommandHandler = int8_t (*)(Engine&);
using CommandHandlers = std::span<const CommandHandler, kCommandSlotCount>;

}  // namespace vx::script
