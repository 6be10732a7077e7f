// The row routines of the layer-to-layer blits, as tables chosen once by processor
// level like the compositor's. The plain set is the reference; the SSE2 and AVX2
// sets must give exactly its bytes.
//
// Contract: pure functions of their arguments; rows may start at any address;
// lengths may be odd or zero. Output rows do not overlap the input rows.
#pragma once

#include <cstdint>

#include "graphics/BlendTables.h"
#include "graphics/CpuFeatures.h"

namespace vx::effects {

struct BlitRowSet {
  // Crossfade of `bytes` bytes with weight v (0 ... 256): in whole groups of 8 bytes
  // t + ((u - t) v >> 8) below 128, the halves' sum at 128, u + ((t - u)(256 - v) >> 8)
  // above; the bytes after the last whole group always take the first form.
  void (*crossfade)(uint8_t* out, const uint8_t* t, const uint8_t* u, int bytes, int v);
  // The source drawn over the destination at full layer opacity, per pixel alpha.
  void (*drawOver)(uint8_t* destination, const uint8_t* source, int pixels,
                   const BlendTables& tables);
};

const BlitRowSet& blitRows(SimdLevel level);

void crossfadeRowPlain(uint8_t* out, const uint8_t* t, const uint8_t* u, int bytes, int v);
void drawOverRowPlain(uint8_t* destination, const uint8_t* source, int pixels,
                      const BlendTables& tables);
// One pixel of drawOverRowPlain (the vector sets use it for mixed groups).
void drawOverPixel(uint8_t* d, const uint8_t* s, const BlendTables& tables);

void addSse2BlitRows(BlitRowSet& set);
void addAvx2BlitRows(BlitRowSet& set);

}  // namespace vx::effects
