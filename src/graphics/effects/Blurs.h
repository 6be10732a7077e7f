// The blurs and soft shadows: box kernels with running sums and the weighted kernel
// of halving weights, along rows, columns or both (rows first, through a temporary of
// the box's size). `out` has the box's size and is not `in`.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/effects/FilterRows.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

enum class BlurKind {
  Weighted,       // rows then columns, weighted kernel
  HorizontalBox,  // rows, box
  VerticalBox,    // columns, box
  Box,            // rows then columns, box
  Shadow,         // the weighted blur of the alpha channel, colours black
  BoxShadow,      // the same with the box kernel (a plain box blur without alpha)
};

// Buffers kept between blurs so that repeated blurs of one size do not allocate.
struct BlurScratch {
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> sums;
  std::vector<uint32_t> multipliers;
  std::vector<int32_t> weights;
  std::vector<int64_t> weightTotals;
  // One weighted window's taps that weigh something: their sources and weights.
  std::vector<const uint8_t*> tapSources;
  std::vector<int32_t> tapWeights;
};

// Radius at least 1. With `hasAlpha` every channel is blurred; without, alpha is
// copied from the source pixel.
void blur(const LayerSurface& in, PixelBox box, LayerSurface& out, BlurKind kind, int radius,
          bool hasAlpha, const FilterRowSet& rows, BlurScratch& scratch);

// The weights of offsets -radius ... radius (index 0 is -radius): 512 within a
// quarter of the radius of the centre, then halving outward down to 0.
void weightedKernel(int radius, std::vector<int32_t>& weights);

}  // namespace vx::effects
