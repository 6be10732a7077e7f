// The per-pixel colour filters. Each reads the box of `in` and writes the result to
// `out`, which has the box's size (result pixel (x - x0, y - y0) from source (x, y));
// `out` may be `in` itself when the box is the whole surface. Alpha is copied.
#pragma once

#include <cstdint>

#include "graphics/LayerSurface.h"
#include "graphics/effects/FilterRows.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

// c' = clamp(c + level - 128): 128 leaves colours as they are.
void brightness(const LayerSurface& in, PixelBox box, LayerSurface& out, int level,
                const FilterRowSet& rows);
// The layer saturation step: 0 grey, 128 unchanged, 256 doubled.
void saturation(const LayerSurface& in, PixelBox box, LayerSurface& out, int level,
                const FilterRowSet& rows);
// The layer tone step with 0xRRGGBB (0x80 per channel unchanged).
void tone(const LayerSurface& in, PixelBox box, LayerSurface& out, uint32_t rgb,
          const FilterRowSet& rows);
void sepia(const LayerSurface& in, PixelBox box, LayerSurface& out);
void invert(const LayerSurface& in, PixelBox box, LayerSurface& out);

// In place: B = G = R = 255 where B + G + R >= 3 * level, else 0.
void threshold(LayerSurface& surface, PixelBox box, int level);

}  // namespace vx::effects
