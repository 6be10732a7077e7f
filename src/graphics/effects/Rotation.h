// Rotation of a whole layer about its middle by a whole number of degrees, clockwise
// on screen for positive angles. Every result pixel is mapped back into the source in
// 16.16 fixed point; pixels that come from outside the source are 0 (transparent
// black). The result has the source's size.
#pragma once

#include <cstdint>

#include "graphics/LayerSurface.h"

namespace vx::effects {

enum class RotationSampling {
  NearestChecked,  // nearest pixel, every sample tested against the source
  NearestSpans,    // nearest pixel, per row the span that maps inside is worked out first
  Interpolated,    // whole rows at 0, nearest at right angles, four-tap blend otherwise
};

// The angle reduced into 0 ... 359.
int reducedAngle(int64_t degrees);

// Writes the rotated `source` into `out` (same size, a different surface).
void rotate(const LayerSurface& source, LayerSurface& out, int64_t degrees,
            RotationSampling sampling);

}  // namespace vx::effects
