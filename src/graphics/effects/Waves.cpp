/*
 * Shifts each pixel of a box in two independent directions, horizontally by a sine of its row and
 * vertically by a cosine of its column. The shifts are worked out once per row and per column into
 * the caller's `offsets` buffer. Every source position is then clamped into the box, so the edge
 * pixels repeat where a shift reaches past it.
 */
#include "graphics/effects/Waves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::effects {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// trunc(amplitude * f((position + phase) * k)), with the angle formed in single
// precision. Clamped well inside int: it is clamped into the box afterwards anyway.
int displacement(int64_t amplitude, int64_t position, int64_t phase, bool sine) {
  const float angle =
      static_cast<float>(static_cast<double>(position) + static_cast<double>(phase)) *
      kRadiansPerDegree;
  const double f = sine ? std::sin(angle) : std::cos(angle);
  // Truncation goes toward zero: amplitude 7 at a sine of 0.5 gives 3, and at -0.5 gives -3.
  const double d = std::trunc(static_cast<double>(amplitude) * f);
  return static_cast<int>(std::clamp(d, -1e9, 1e9));
}

}  // namespace

void wave(const LayerSurface& in, PixelBox box, LayerSurface& out, WaveKind kind, int64_t amplitude,
          int64_t phase, std::vector<int>& offsets) {
  const int width = box.width(), height = box.height();
  // A vertical wave keeps rows unshifted and a horizontal wave keeps columns unshifted; any other
  // kind does both.
  const bool across = kind != WaveKind::Vertical, down = kind != WaveKind::Horizontal;
  // dx per row, then dy per column.
  offsets.assign(static_cast<size_t>(width) + static_cast<size_t>(height), 0);
  int* dx = offsets.data();
  // The dx entries, one per row, fill the first `height` slots, and dy follows with one per
  // column.
  int* dy = offsets.data() + height;
  for (int y = 0; y < height; ++y)
    dx[y] = across ? displacement(amplitude, box.y0 + y, phase, true) : 0;
  for (int x = 0; x < width; ++x)
    dy[x] = down ? displacement(amplitude, box.x0 + x, phase, false) : 0;
  for (int y = box.y0; y <= box.y1; ++y) {
    uint8_t* o = out.row(y - box.y0);
    // One horizontal shift applies to the whole row, while the vertical shift changes from column
    // to column.
    const int shiftX = dx[y - box.y0];
    for (int x = box.x0; x <= box.x1; ++x, o += 4) {
      const int sx = static_cast<int>(std::clamp<int64_t>(int64_t{x} + shiftX, box.x0, box.x1));
      const int sy =
          static_cast<int>(std::clamp<int64_t>(int64_t{y} + dy[x - box.x0], box.y0, box.y1));
      std::memcpy(o, in.pixel(sx, sy), 4);
    }
  }
}

}  // namespace vx::effects
