// How window 0 changes between windowed, maximised and full-screen display, and how
// its client area keeps the game's aspect ratio when the user resizes it.
#pragma once

#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace vx {

class Engine;

struct ClientSize {
  int width = 0;
  int height = 0;
  bool operator==(const ClientSize&) const = default;
};

// The client size with the game's aspect ratio that follows a resized client
// (cw x ch, was pw x ph): the side the user changed more (relative to the game
// size) leads, the other follows; the result is then shrunk, still in proportion, to
// fit within maxWidth x maxHeight. Integer arithmetic; at least 1 x 1.
ClientSize fitClientToAspect(int gameWidth, int gameHeight, int cw, int ch, int pw, int ph,
                             int maxWidth, int maxHeight);

// The full-screen target size: with the display-mode option, the smallest mode (by
// area) with the desktop's aspect ratio (width x 1000 / height compared as integers),
// its colour depth, and at least the game size; without the option or when no mode
// qualifies, the monitor size.
ClientSize chooseFullScreenTarget(const std::vector<platform::DisplayMode>& modes,
                                  const platform::DisplayMode& desktop, int gameWidth,
                                  int gameHeight, bool useDisplayModes);

// The mode of exactly that size and the desktop's colour depth, if the monitor has one.
std::optional<platform::DisplayMode> findExactMode(const std::vector<platform::DisplayMode>& modes,
                                                   int width, int height, int bitsPerPixel);

// Switches window 0 to full screen (on) or back. 1 when it switched, 0 when it already
// was in the asked state, -1 when the switch failed (the box or message 105210 was
// shown and the window is windowed).
int setFullScreen(Engine& engine, bool on);

// The system's Maximise command on window n: reports the request to the scripts and,
// when maximising is allowed, maximises (window 0: fitted inside the desktop with
// the scaling of mode 1, its sizes saved). `done` says the desktop already did it.
void maximiseWindow(Engine& engine, int number, bool done);
// Window 0 leaves the maximised state: the sizing border goes unless the window is
// resizable and the saved display size comes back.
void leaveMaximised(Engine& engine);

// Window 0's client was resized by the user (windowed): fit it to the game's aspect
// ratio within the work area, make it the display size and let the shown sub-windows
// follow at the same zoom.
void followMainResize(Engine& engine, int width, int height);

}  // namespace vx
