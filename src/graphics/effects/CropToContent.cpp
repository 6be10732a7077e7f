/*
 * Finds the bounding box of the pixels whose alpha is above a threshold, and copies a box of one
 * surface to the top-left of another, row by row.
 */
#include "graphics/effects/CropToContent.h"

#include <algorithm>
#include <cstring>

namespace vx::effects {

CropBox contentBox(const LayerSurface& surface, int threshold, unsigned sides) {
  const int w = surface.width(), h = surface.height();
  // The box starts inverted so that the first content row sets every edge; x1 stays -1 only when
  // no pixel qualifies.
  CropBox content{w, h, -1, -1};
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = surface.row(y);
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
      if (row[x * 4 + 3] > threshold) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    content.x0 = std::min(content.x0, first);
    content.x1 = std::max(content.x1, last);
    content.y0 = std::min(content.y0, y);
    content.y1 = y;
  }
  CropBox box{0, 0, w - 1, h - 1};
  // Example: on a 4 by 3 layer with only (1,1) and (2,1) visible, choosing left and top gives x0 =
  // 1, y0 = 1, x1 = 3, y1 = 2.
  if (content.x1 < 0) return box;
  if (sides & kCropTop) box.y0 = content.y0;
  if (sides & kCropBottom) box.y1 = content.y1;
  if (sides & kCropLeft) box.x0 = content.x0;
  if (sides & kCropRight) box.x1 = content.x1;
  return box;
}

void copyBox(const LayerSurface& source, const CropBox& box, LayerSurface& out) {
  const size_t bytes = static_cast<size_t>(box.width()) * 4;
  for (int r = 0; r < box.height(); ++r)
    std::memmove(out.row(r), source.pixel(box.x0, box.y0 + r), bytes);
}

}  // namespace vx::effects
