// The save-data commands: SAVE (slot 86), LOAD (slot 54) and SAVE_CLEAR (slot 87).
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::save_commands {

int8_t saveCommand(Engine& engine);
int8_t loadCommand(Engine& engine);
int8_t saveClear(Engine& engine);

}  // namespace vx::save_commands
