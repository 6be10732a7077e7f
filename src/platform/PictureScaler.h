// Draws a picture scaled into a rectangle of a client-area buffer, black elsewhere:
// the software twin of what the SDL renderer does with the window's texture. The
// headless backend shows its windows with it, so captures equal the real display.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform {

// Fills `client` (clientWidth x clientHeight, B, G, R, A, tightly packed) with black
// and draws `picture` scaled into `destination` (clipped to the client area; an
// empty destination means the whole client area). Nearest takes, for each target
// pixel centre, the source pixel under it; Bilinear weighs the four source pixels
// around it in 1/256 steps (edges clamped). Alpha is copied like the colours.
void drawScaled(const PictureView& picture, const Rect& destination, ScaleFilter filter,
                int clientWidth, int clientHeight, std::vector<uint8_t>& client);

// Clips a rectangle to 0,0 - width x height (empty when nothing is left).
Rect clipRect(const Rect& rect, int width, int height);

}  // namespace vx::platform
