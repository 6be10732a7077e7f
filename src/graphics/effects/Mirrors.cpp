/*
 * Copies the box into `out` from row 0 on, flipVertical taking whole rows from mirrored row
 * numbers and mirrorHorizontal taking pixels from columns mirrored across the full layer width.
 */
#include "graphics/effects/Mirrors.h"

#include <cstring>

namespace vx::effects {

void flipVertical(const LayerSurface& in, PixelBox box, LayerSurface& out) {
  for (int y = box.y0; y <= box.y1; ++y)
    std::memcpy(out.row(y - box.y0), in.pixel(box.x0, box.y1 - y),
                static_cast<size_t>(box.width()) * 4);
}

void mirrorHorizontal(const LayerSurface& in, PixelBox box, LayerSurface& out) {
  const int w = in.width();
  for (int y = box.y0; y <= box.y1; ++y) {
    uint8_t* o = out.row(y - box.y0);
    for (int x = box.x0; x <= box.x1; ++x, o += 4) std::memcpy(o, in.pixel(w - 1 - x, y), 4);
  }
}

}  // namespace vx::effects
