// The reference bicubic inner loop and the choice of routines by level.
#include <array>
#include <cstddef>

#include "graphics/effects/BicubicRows.h"
#include "graphics/effects/ResampleSupport.h"

namespace vx::effects {

namespace {

void interiorPlain(uint8_t* out, const BicubicRun& run) {
  for (int i = 0; i < run.count; ++i, out += 4) {
    const BicubicWeights& w = run.byFraction[run.fraction[i]];
    int32_t sums[4] = {0, 0, 0, 0};
    const int32_t* weight = w.plain;
    for (int a = 0; a < 4; ++a) {
      // firstTap is a pixel column, so it is multiplied by 4 bytes per pixel.
      const uint8_t* p = run.rows[a] + 4 * static_cast<ptrdiff_t>(run.firstTap[i]);
      // The weight pointer walks w.plain in the order a * 4 + b that set() writes, so it advances
      // through both loops without being reset.
      for (int b = 0; b < 4; ++b, p += 4, ++weight) {
        sums[0] += *weight * p[0];
        sums[1] += *weight * p[1];
        sums[2] += *weight * p[2];
        sums[3] += *weight * p[3];
      }
    }
    // Negative weights can push a sum below 0 or above 255 times the divisor. The integer division
    // truncates toward zero and clampByte bounds the result: a sum of -30 over divisor 256 gives
    // 0.
    for (int c = 0; c < 4; ++c) out[c] = clampByte(sums[c] / w.divisor);
  }
}

}  // namespace

const BicubicRowSet& bicubicRows(SimdLevel level) {
  // The table is built once, on the first call.
  static const std::array<BicubicRowSet, kSimdLevelCount> sets = setsPerLevel(
      BicubicRowSet{SimdLevel::Plain, interiorPlain}, addSse2BicubicRows, addAvx2BicubicRows);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx::effects
