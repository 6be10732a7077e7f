// The pictures the headless backend was handed for the mouse cursor and the window
// icons, kept whole so that tests can see which pixels a command passed on (a real
// desktop only shows them).
#pragma once

#include <cstdint>
#include <vector>

namespace vx::platform {

class Platform;

class HeadlessPictures {
 public:
  virtual ~HeadlessPictures() = default;
  // The last picture cursor set, its rows back to back (B, G, R, A); empty before one.
  virtual const std::vector<uint8_t>& cursorPixels() const = 0;
  // Window n's icon the same way; empty when the window has none or does not exist.
  virtual std::vector<uint8_t> iconPixels(int window) const = 0;
};

// The pictures of a platform made by createHeadlessPlatform (nullptr otherwise).
HeadlessPictures* headlessPictures(Platform& platform);

}  // namespace vx::platform
