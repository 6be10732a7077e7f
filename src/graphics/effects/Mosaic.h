// The mosaic of a whole surface: blocks of side s whose bands are placed so that a
// band boundary passes through the centre; each block's colour becomes its mean,
// alpha stays per pixel. `out` has `in`'s size and is not `in`.
#pragma once

#include <vector>

#include "graphics/LayerSurface.h"

namespace vx::effects {

// The starts of the bands across `length` pixels (the last band ends at `length`).
void mosaicBands(int length, int side, std::vector<int>& starts);

void mosaic(const LayerSurface& in, LayerSurface& out, int side, std::vector<int>& columns,
            std::vector<int>& rows);

}  // namespace vx::effects
