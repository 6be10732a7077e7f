// The movie settings shared by window and layer movies (and read back by both
// queries), and the Flash window's settings.
#pragma once

#include <cstdint>
#include <string>

namespace vx::movie {

struct MovieSettings {
  std::string file;  // the window movie (lower-case, "\" separators)
  int32_t x = 0, y = 0;
  // The logical screen size until a command sets them (sized() tells).
  int32_t width = 0, height = 0;
  bool sized = false;
  int32_t volume = 256;  // 0 ... 256
  bool windowMoviePlaying = false;
};

// Flash content cannot be shown on this platform: the window keeps its settings and
// opens without a control, as when the control cannot be created.
struct FlashWindow {
  std::string file;
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  bool sized = false;
  int32_t userValue = 0;
  int32_t totalFrames = 0;
  bool open = false;
};

}  // namespace vx::movie
