// Translation of SDL events into the engine's events.
#pragma once

#include <SDL.h>

#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform::sdl {

// Files of a drop in progress: SDL reports one event per file between a begin and a
// complete event, the engine wants the whole drop at once (it replaces its list).
struct DropCollector {
  bool open = false;
  Event pending;
};

// Fills `event` from an SDL event; false for events the engine has no use for
// (and for window events of windows that are not ours).
bool translateEvent(const SDL_Event& sdlEvent, SdlShared& shared, DropCollector& drops,
                    Event& event);

}  // namespace vx::platform::sdl
