// The shape of a command handler: it reads the run state through the engine and
// returns 0 to continue with the next instruction or non-zero to yield the task.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script {

using CommandHandler = int8_t (*)(Engine&);
constexpr int kCommandSlots = 121;

}  // namespace vx::script
