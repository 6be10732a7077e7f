/*
 * Plain reference rows of the layer blits, plus the per-level table. crossfadeRowPlain mixes two
 * rows byte by byte. drawOverRowPlain skips fully transparent source pixels and blends the rest
 * through drawOverPixel, which the vector sets also call for mixed groups. blitRows builds the
 * table once, on first use.
 */
#include <array>

#include "graphics/effects/BlitRows.h"

namespace vx::effects {

void crossfadeRowPlain(uint8_t* out, const uint8_t* t, const uint8_t* u, int bytes, int v) {
  // The count is rounded down to a multiple of 8: of 21 bytes, 16 take the form chosen by v and
  // the last 5 take the first form.
  const int grouped = bytes & ~7;
  int i = 0;
  if (v < 128) {
    for (; i < grouped; ++i) out[i] = static_cast<uint8_t>(t[i] + (((u[i] - t[i]) * v) >> 8));
  } else if (v == 128) {
    for (; i < grouped; ++i) out[i] = static_cast<uint8_t>((t[i] >> 1) + (u[i] >> 1));
  } else {
    for (; i < grouped; ++i)
      out[i] = static_cast<uint8_t>(u[i] + (((t[i] - u[i]) * (256 - v)) >> 8));
  }
  for (; i < bytes; ++i) out[i] = static_cast<uint8_t>(t[i] + (((u[i] - t[i]) * v) >> 8));
}

void drawOverPixel(uint8_t* d, const uint8_t* s, const BlendTables& tables) {
  const int sa = s[3], da = d[3];
  const int out = (da + sa - tables.product(da, sa)) & 0xFF;
  // When the result alpha is 0, the colours are left as they are and only the alpha is written, so
  // quotient never gets a zero alpha.
  if (out != 0) {
    const int q = tables.quotient(out, sa);
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] + (((s[c] - d[c]) * q) >> 8));
  }
  d[3] = static_cast<uint8_t>(out);
}

void drawOverRowPlain(uint8_t* destination, const uint8_t* source, int pixels,
                      const BlendTables& tables) {
  for (int i = 0; i < pixels; ++i, destination += 4, source += 4) {
    if (source[3] == 0) continue;  // out = d and q = 0: nothing moves
    drawOverPixel(destination, source, tables);
  }
}

const BlitRowSet& blitRows(SimdLevel level) {
  static const std::array<BlitRowSet, kSimdLevelCount> sets = setsPerLevel(
      BlitRowSet{crossfadeRowPlain, drawOverRowPlain}, addSse2BlitRows, addAvx2BlitRows);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx::effects
