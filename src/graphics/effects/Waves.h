// The waves: each result pixel is copied from a source pixel displaced by a sine of
// its row (horizontal wave), a cosine of its column (vertical wave), or both, clamped
// into the box. Amplitude in pixels, phase in degrees, one degree per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/effects/PixelBox.h"

namespace vx::effects {

enum class WaveKind { Horizontal, Vertical, Double };

// `out` has the box's size and is not `in`; `offsets` is scratch.
void wave(const LayerSurface& in, PixelBox box, LayerSurface& out, WaveKind kind, int64_t amplitude,
          int64_t phase, std::vector<int>& offsets);

}  // namespace vx::effects
