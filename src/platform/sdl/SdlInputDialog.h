// The one-line input dialog drawn with Dear ImGui inside a game window: modal, with
// a prompt, an edit line and a single OK button; keyboard, gamepad and IME input
// through SDL. The ImGui set-up here is meant to serve the later in-window menus too.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform::sdl {

// Runs the dialog over `window` until OK (button, Enter or the gamepad's A) and
// returns the entered text (UTF-8). Events other than the dialog's are dropped while
// it is open, as the system's modal dialog would hold them.
std::string runInputDialog(SdlWindow& window, const InputDialogRequest& request);

}  // namespace vx::platform::sdl
