/*
 * Swirls the pixels of a box into a separate surface of the box's size by inverse mapping: each
 * result pixel looks up its ring in the shared distance table, turns its offset from the box
 * centre by that ring's angle, and copies the source pixel found there. The ring angles are built
 * first into the caller's `turnTable`, which is reassigned on every call.
 */
#include "graphics/effects/Swirl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::effects {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925194444;

// Division by 256 rounding toward minus infinity.
int64_t floorDiv256(int64_t value) {
  return value >= 0 ? value / 256 : -((-value + 255) / 256);
}

}  // namespace

void swirl(const LayerSurface& in, PixelBox box, LayerSurface& out, int64_t tenthsOfDegree,
           SwirlDistances& distances, std::vector<int>& turnTable) {
  const int width = box.width(), height = box.height();
  const int cx = width / 2, cy = height / 2;
  // Rings cover half the diagonal plus margin: for a 100 x 100 box, (141.42 + 1) * 0.5 + 1
  // truncates to 72.
  const int rings = static_cast<int>((std::hypot(width, height) + 1) * 0.5 + 1);
  // Cosine and sine (times 256) of each ring's angle, side by side.
  turnTable.assign(static_cast<size_t>(rings) * 2, 0);
  const double turn = static_cast<double>(tenthsOfDegree);
  for (int i = 0; i < rings; ++i) {
    // Ring i turns by V/10 * (1 - i / rings), so the last ring still keeps 1/rings of the turn.
    const double degrees = turn / 10 - i * turn / (10.0 * rings);
    turnTable[2 * i] = static_cast<int>(256 * std::cos(degrees * kRadiansPerDegree));
    turnTable[2 * i + 1] = static_cast<int>(256 * std::sin(degrees * kRadiansPerDegree));
  }
  const uint32_t* distance = distances.forSize(width, height);
  for (int v = 0; v < height; ++v) {
    uint8_t* o = out.row(v);
    for (int u = 0; u < width; ++u, o += 4) {
      // Distances past the last ring take the last ring's angle.
      const int i = static_cast<int>(std::min<uint32_t>(
          distance[static_cast<size_t>(v) * width + u], static_cast<uint32_t>(rings - 1)));
      const int64_t c = turnTable[2 * i], s = turnTable[2 * i + 1];
      const int64_t su = cx + floorDiv256((cy - v) * s + (u - cx) * c);
      const int64_t sv = cy + floorDiv256((u - cx) * s + (v - cy) * c);
      // Positions turned outside the box are held at its edge, so the edge pixels repeat there.
      const int x = box.x0 + static_cast<int>(std::clamp<int64_t>(su, 0, width - 1));
      const int y = box.y0 + static_cast<int>(std::clamp<int64_t>(sv, 0, height - 1));
      std::memcpy(o, in.pixel(x, y), 4);
    }
  }
}

}  // namespace vx::effects
