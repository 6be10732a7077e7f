// The main loop's commands: FRAME_RATE (the frame rate and the frame-skip switch)
// and SYSTEM_SETTINGS (screen saver, run-in-background, the game's screen size and
// the play-time clocks).
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::commands {

int8_t frameRate(Engine& e);
int8_t systemSettings(Engine& e);

}  // namespace vx::commands
