/*
 * Fills and alpha ramps that write straight into a surface: whole boxes by pixel or by alpha byte,
 * and a horizontal alpha fade across chosen rows.
 */
#include "graphics/effects/Fills.h"

#include <algorithm>

namespace vx::effects {

void fillBox(LayerSurface& surface, PixelBox box, uint32_t argb) {
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) surface.setArgb(x, y, argb);
}

void setAlpha(LayerSurface& surface, PixelBox box, uint8_t alpha) {
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) surface.pixel(x, y)[3] = alpha;
}

void alphaRamp(LayerSurface& surface, int y0, int y1, int64_t from, int64_t to) {
  const int64_t w = surface.width();
  // The ramp's own arithmetic in 128 bits: the columns are script values of any size.
  using Wide = __int128;
  // r runs from 0 at the lower end to 255 at the higher end, whichever of from and to that is.
  auto ramp = [&](int64_t x) -> int {
    return from < to ? static_cast<int>((Wide{x} - from) * 255 / (Wide{to} - from))
                     : static_cast<int>((Wide{x} - to) * 255 / (Wide{from} - to));
  };
  const int64_t low = std::min(from, to), high = std::max(from, to);
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = surface.row(y);
    for (int64_t x = 0; x < w; ++x) {
      uint8_t& a = row[4 * x + 3];
      if (from == to) {
        if (x > from) a = 0;
      } else if (x >= low && x <= high) {
        const int r = ramp(x);
        // Example: from 10, to 20, x 15 gives r = 127, so alpha 255 becomes 255 * 128 / 255 = 128;
        // columns before from keep their alpha.
        a = static_cast<uint8_t>(from < to ? a * (255 - r) / 255 : a * r / 255);
      } else if (from < to ? x > high : x < low) {
        a = 0;
      }
    }
  }
}

}  // namespace vx::effects
