// The pixel shuffle: passes of 2 x 2 cells whose colours are rearranged by a random
// one of the 24 orders; alpha bytes never move. `out` has `in`'s size, is not `in`.
#pragma once

#include "graphics/LayerSurface.h"
#include "graphics/effects/EffectState.h"

namespace vx::effects {

// strength / 2 passes (none below 2: a plain copy).
void pixelShuffle(const LayerSurface& in, LayerSurface& out, int strength, ShuffleRandom& random);

}  // namespace vx::effects
