// The vertical flip and the horizontal mirror. `out` has the box's size and is not `in`.
#pragma once

#include "graphics/LayerSurface.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

// Result row y - y0 is source row y1 - y: the rows counted from the top of the layer,
// bottom first (the box's own rows when the box starts at row 0).
void flipVertical(const LayerSurface& in, PixelBox box, LayerSurface& out);
// Result column x - x0 is source column w - 1 - x: the box of the mirrored layer.
void mirrorHorizontal(const LayerSurface& in, PixelBox box, LayerSurface& out);

}  // namespace vx::effects
