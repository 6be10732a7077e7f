// The main loop's two input polls (the game windows as the input module sees them)
// and the pause that follows the main window's focus.
#pragma once

namespace vx {

class Engine;

// Before each frame (abort flag clear): input window, keyboard snapshot, touch
// countdown, the mouse in every window.
void pollInputPerLoop(Engine& engine);
// Step 4 of a frame: the keys, joysticks and cursor.
void pollInputPerFrame(Engine& engine);
// Every pass, before the frame decides whether the pause holds it: minimised windows
// count as inactive and the pause state follows the main window.
void updatePauseState(Engine& engine);

}  // namespace vx
