// A layer's pixels on a larger or smaller canvas: margins added (or, when negative,
// taken away) on each side, new area transparent mid-grey.
#pragma once

#include <cstdint>

#include "graphics/LayerSurface.h"

namespace vx::effects {

constexpr uint32_t kCanvasBorder = 0x00808080;

struct CanvasMargins {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  int64_t newWidth(int width) const { return left + width + right; }
  int64_t newHeight(int height) const { return top + height + bottom; }
  bool anyPositive() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// Fills `out` (of the new size) with the border colour and copies `source` into it at
// (left, top); what falls outside is dropped.
void placeOnCanvas(const LayerSurface& source, const CanvasMargins& margins, LayerSurface& out);

}  // namespace vx::effects
