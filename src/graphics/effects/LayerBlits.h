// Blits of one layer's pixels onto another: the source placed with its top-left
// corner at (x, y) of the receiving surface, only the overlapping rectangle worked,
// row by row.
#pragma once

#include <cstdint>

#include "graphics/BlendTables.h"
#include "graphics/CpuFeatures.h"
#include "graphics/LayerSurface.h"

namespace vx::effects {

// Where a source of sourceWidth x sourceHeight placed at (x, y) overlaps a receiver
// of receiverWidth x receiverHeight; width or height 0 when it misses.
struct BlitOverlap {
  int sourceX = 0, sourceY = 0, receiverX = 0, receiverY = 0;
  int width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
BlitOverlap blitOverlap(int sourceWidth, int sourceHeight, int receiverWidth, int receiverHeight,
                        int64_t x, int64_t y);

struct BlitContext {
  const BlendTables& tables;
  SimdLevel level = SimdLevel::Plain;
};

// Draw over with the source layer's alpha (1 ... 256; 0 does nothing).
void drawOver(const BlitContext& context, const LayerSurface& source, int sourceAlpha,
              LayerSurface& receiver, int64_t x, int64_t y);
// Draw over with the receiving layer's alpha baked into its own pixels first.
void drawOverBaked(const BlitContext& context, const LayerSurface& source, int sourceAlpha,
                   LayerSurface& receiver, int receiverAlpha, int64_t x, int64_t y);
// Crossfade of `first` and `second` (read at the same coordinates of `first`) into
// `out` at (x, y), weight v = V + 1 (held in 0 ... 256). `out` may be `second` itself.
void crossfade(const BlitContext& context, const LayerSurface& first, const LayerSurface& second,
               LayerSurface& out, int64_t x, int64_t y, int64_t value);
// Pixels of the receiver equal to the source's become 0 and the others take the
// source's (keepEqual false), or the equal ones stay and the others become 0.
void keepByComparison(const LayerSurface& source, LayerSurface& receiver, int64_t x, int64_t y,
                      bool keepEqual);

// The crossfade weight for a value V.
int crossfadeWeight(int64_t value);

}  // namespace vx::effects
