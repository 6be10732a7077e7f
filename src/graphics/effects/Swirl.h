// The swirl: the box turns about its centre by an angle that falls linearly from the
// centre (V tenths of a degree) to nothing at the corners. `out` has the box's size
// and is not `in`.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/effects/EffectState.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

void swirl(const LayerSurface& in, PixelBox box, LayerSurface& out, int64_t tenthsOfDegree,
           SwirlDistances& distances, std::vector<int>& turnTable);

}  // namespace vx::effects
