// The in-place fills of a box and the horizontal alpha ramp.
#pragma once

#include <cstdint>

#include "graphics/LayerSurface.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

// Every pixel of the box becomes the 32-bit value 0xAARRGGBB.
void fillBox(LayerSurface& surface, PixelBox box, uint32_t argb);
// Only the alpha bytes of the box change.
void setAlpha(LayerSurface& surface, PixelBox box, uint8_t alpha);

// Rows y0 ... y1 of the whole width: with from < to a fade-out over columns from ... to
// (alpha 0 after it), with from > to a fade-in over columns to ... from (alpha 0 before
// it), with from == to alpha 0 after that column.
void alphaRamp(LayerSurface& surface, int y0, int y1, int64_t from, int64_t to);

}  // namespace vx::effects
