// Translation of SDL events into the engine's events.
#pragma once

#include <SDL.h>

#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform::sdl {

// Fills `event` from an SDL event; false for events the engine has no use for
// (and for window events of windows that are not ours).
bool translateEvent(const SDL_Event& sdlEvent, SdlShared& shared, Event& event);

}  // namespace vx::platform::sdl
