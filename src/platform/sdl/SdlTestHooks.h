// Test access to what an SDL window really shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform::sdl {

// Draws the window's last presented picture again and reads the rendered client
// area back (B, G, R, A rows, top first). False when `window` is not an SDL window,
// nothing was presented yet, or the renderer cannot read pixels.
bool readBackForTest(Window& window, std::vector<uint8_t>& pixels, int& width, int& height);
// The SDL window id of an SDL window (0 for others), so tests can push SDL events.
uint32_t windowIdForTest(Window& window);
// Whether the input dialog is up in the window and takes typing; safe to ask from any
// thread.
bool inputDialogOpenForTest(Window& window);

}  // namespace vx::platform::sdl
