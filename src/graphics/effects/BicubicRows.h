// The bicubic resampler's inner loop: result pixels whose 4 x 4 taps all lie on the
// source, which is nearly every pixel of an enlargement. A table of routines chosen by
// processor level; the plain routine is the reference and the SSE2 and AVX2 routines
// give exactly its bytes.
//
// Each result pixel is sum(w * p) / sum(w) per channel over its 16 taps, with 32-bit
// integer sums and a division that truncates toward zero, clamped to 0 ... 255.
//
// The vector routines divide in single precision (`divideTruncating` of the shared
// lanes), which is exact here: a channel sum is at most 16 x 256 x 255 < 2^24 in
// magnitude.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/CpuFeatures.h"

namespace vx::effects {

// The 16 weights of one column fraction under the current row's fraction. Tap row a's
// weights w[a][0 ... 3] are laid out for pairwise 16-bit multiply-adds:
// pairs[a][0 ... 7] repeat (w[a][0], w[a][1]) and pairs[a][8 ... 15] repeat
// (w[a][2], w[a][3]). Weights lie in -37 ... 256, so 16 bits hold them. The plain
// routine reads them in order from `plain`.
struct BicubicWeights {
  alignas(32) int16_t pairs[4][16];
  int32_t plain[16];
  int32_t divisor;  // the sum of the 16 weights, or 1 where they cancel out

  void set(int a, int b, int16_t weight) {
    for (int k = b & 1; k < 8; k += 2) pairs[a][(b >> 1) * 8 + k] = weight;
    plain[a * 4 + b] = weight;
  }
};

// One run of result pixels. `rows` are the source rows of the four taps; result pixel i
// takes its taps from source columns firstTap[i] ... firstTap[i] + 3 with the weights
// byFraction[fraction[i]].
struct BicubicRun {
  const uint8_t* rows[4];
  const int32_t* firstTap;
  const uint8_t* fraction;
  const BicubicWeights* byFraction;
  int count;
};

struct BicubicRowSet {
  SimdLevel level = SimdLevel::Plain;
  void (*interior)(uint8_t* out, const BicubicRun& run) = nullptr;
};

// The set for a level (on a processor without the level, the set of the level below).
const BicubicRowSet& bicubicRows(SimdLevel level);

void addSse2BicubicRows(BicubicRowSet& set);
void addAvx2BicubicRows(BicubicRowSet& set);

}  // namespace vx::effects
