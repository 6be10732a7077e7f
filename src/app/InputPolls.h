// The main loop's two input polls: the game windows as the input module sees them,
// and the frame's window bookkeeping that follows the key poll.
#pragma once

namespace vx {

class Engine;

// Before each frame (abort flag clear): input window, keyboard snapshot, touch
// countdown, the mouse in every window.
void pollInputPerLoop(Engine& engine);
// Step 4 of a frame: the keys, joysticks and cursor; then minimised windows count as
// inactive and the pause state follows the main window.
void pollInputPerFrame(Engine& engine);

}  // namespace vx
