// The bounding box of a layer's visible content, for cropping a layer to it.
#pragma once

#include <cstdint>

#include "graphics/LayerSurface.h"

namespace vx::effects {

// Which sides of the box move in to the content (the others stay at the layer's edge).
enum CropSide : unsigned { kCropRight = 1, kCropLeft = 2, kCropBottom = 4, kCropTop = 8 };

struct CropBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// The box of the pixels whose alpha exceeds `threshold`, with only the sides named in
// `sides` moved in. When no pixel qualifies the whole surface is the box: a crop never
// leaves an image of no pixels.
CropBox contentBox(const LayerSurface& surface, int threshold, unsigned sides);

// Copies the box of `source` into the top-left corner of `out`.
void copyBox(const LayerSurface& source, const CropBox& box, LayerSurface& out);

}  // namespace vx::effects
