/*
 * Puts a layer on a canvas of a new size: the border colour everywhere, then the part of the
 * source that overlaps the canvas.
 */
#include "graphics/effects/CanvasResize.h"

#include <cstring>

#include "graphics/effects/LayerBlits.h"

namespace vx::effects {

void placeOnCanvas(const LayerSurface& source, const CanvasMargins& margins, LayerSurface& out) {
  out.fill(kCanvasBorder);
  const BlitOverlap o = blitOverlap(source.width(), source.height(), out.width(), out.height(),
                                    margins.left, margins.top);
  // Whole rows of the overlap are copied at a time, and memcpy requires source and out to be
  // distinct surfaces.
  for (int r = 0; r < o.height; ++r)
    std::memcpy(out.pixel(o.receiverX, o.receiverY + r), source.pixel(o.sourceX, o.sourceY + r),
                static_cast<size_t>(o.width) * 4);
}

}  // namespace vx::effects
