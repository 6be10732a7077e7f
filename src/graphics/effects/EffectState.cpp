/*
 * Seeds the shuffle generator from the clock and builds the swirl's table of distances from a
 * box's centre, keeping the table until the size changes.
 */
#include "graphics/effects/EffectState.h"

#include <chrono>
#include <cmath>

namespace vx::effects {

EffectState::EffectState()
    : random(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count())) {}

const uint32_t* SwirlDistances::forSize(int width, int height) {
  if (width != width_ || height != height_ || table_.empty()) {
    // Example: a 5 by 4 box has centre (2, 2), so corner (0, 0) holds hypot(2, 2) = 2.83,
    // truncated to 2. The returned pointer lasts until a call with another size.
    table_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const int cx = width / 2, cy = height / 2;
    for (int v = 0; v < height; ++v)
      for (int u = 0; u < width; ++u)
        table_[static_cast<size_t>(v) * width + u] =
            static_cast<uint32_t>(std::hypot(std::abs(u - cx), std::abs(v - cy)));
    width_ = width;
    height_ = height;
  }
  return table_.data();
}

}  // namespace vx::effects
