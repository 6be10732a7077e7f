// The row routines of the Lanczos-2 resampling, as tables chosen by processor level.
// The plain set is the reference; the SSE2 and AVX2 sets must give exactly its bytes.
//
// Both passes take an axis' taps in one fixed shape: every result index reads a
// window of `taps` consecutive source indices starting at `first[i]`, with one weight
// per window index. Taps of weight 0 pad each window to the axis' widest one (rounded
// up to a multiple of 4), so the vector routines see the same shape at every index; a
// weight of 0 adds nothing, so the sums are those of the nonzero taps alone.
//
// Each channel of a result is (sum + 32768) >> 16 of weight x value over the taps,
// held in 0 ... 255; an alpha above 252 becomes 255. Sums wrap modulo 2^32 at every
// level alike (they never come near that for weights that sum to 65536).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/CpuFeatures.h"

namespace vx::effects {

struct LanczosTaps {
  int taps = 0;                 // window width, a multiple of 4 (0 for an empty axis)
  std::vector<int32_t> first;   // per result index: the window's first source index (may be < 0)
  std::vector<int32_t> weight;  // per result index: `taps` weights
  // The same weights as the vector routines multiply them, in 16-bit halves: for
  // every 4 taps t0 ... t3 of an index, four words of two 16-bit values each:
  // high parts (w >> 8) of t0 and t2, of t1 and t3, then low bytes (w & 255) of t0
  // and t2, of t1 and t3 (the first of each pair in the low half).
  std::vector<uint32_t> split;
};

// Fills `split` from `weight` (the tables' builder calls it once per axis).
void splitLanczosWeights(LanczosTaps& axis);

struct LanczosRowSet {
  // Row pass: result pixels begin ... end - 1 of one row into `out + 4 * i`. Pixel
  // p of the window of i is read at `origin + 4 * (first[i] + p)`, so `origin` is the
  // source row's pixel 0 inside a copy padded on both sides to cover every window.
  void (*filterRow)(uint8_t* out, const uint8_t* origin, const LanczosTaps& axis, int begin,
                    int end) = nullptr;
  // Column pass: bytes begin ... end - 1 of result row `index`, each the weighted sum
  // of the same byte of the window's rows, `rows[p]` being the row of window index p.
  void (*sumRows)(uint8_t* out, const uint8_t* const* rows, const LanczosTaps& axis, int index,
                  int begin, int end) = nullptr;
};

// The set for a level (built once; on a processor without the level, the set of the
// level below).
const LanczosRowSet& lanczosRows(SimdLevel level);

const LanczosRowSet& plainLanczosRows();
void addSse2LanczosRows(LanczosRowSet& set);
void addAvx2LanczosRows(LanczosRowSet& set);

}  // namespace vx::effects
