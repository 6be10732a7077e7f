// The in-window dialogs of the system commands, drawn with Dear ImGui over a game
// window: a caption, a note (the file filter, for example), one edit field and OK /
// Cancel. A deliberately small form: the save-file and folder dialogs take a typed
// path rather than browsing the disk. Modal; keyboard, mouse, gamepad and IME.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform::sdl {

struct FormDialog {
  std::string caption;
  std::string note;
  std::string text;  // pre-filled
  bool multiLine = false;
  int maxCharacters = 0;      // 0: no limit
  std::optional<Rect> field;  // the edit field alone at this client rectangle
};

// The edited text for OK (Enter in a single line), nullopt for Cancel (Escape).
std::optional<std::string> runFormDialog(SdlWindow& window, const FormDialog& form);

}  // namespace vx::platform::sdl
