// A layer's pixels on a larger or smaller canvas: margins added (or, when negative,
// taken away) on each side, new area transparent mid-grey.
#pragma once

#include <cstdint>

#include "base/SaturatingArithmetic.h"
#include "graphics/LayerSurface.h"

namespace vx::effects {

constexpr uint32_t kCanvasBorder = 0x00808080;

struct CanvasMargins {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  // Margins are a script's numbers: a sum beyond the 64-bit range stops at its end
  // (and is refused as a size like any other too large one).
  int64_t newWidth(int width) const { return saturatingAdd(saturatingAdd(left, width), right); }
  int64_t newHeight(int height) const { return saturatingAdd(saturatingAdd(top, height), bottom); }
  bool anyPositive() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// Fills `out` (of the new size) with the border colour and copies `source` into it at
// (left, top); what falls outside is dropped.
void placeOnCanvas(const LayerSurface& source, const CanvasMargins& margins, LayerSurface& out);

}  // namespace vx::effects
