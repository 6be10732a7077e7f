// The row routines of the effects that transitions repeat every frame (brightness,
// tone, saturation and the box blur), as tables chosen by processor level. The plain
// set is the reference; the SSE2 and AVX2 sets must give exactly its bytes.
//
// Contract: pure functions of their arguments; rows may start at any address and
// have any length (the vector routines finish odd tails with the plain ones). The
// colour steps (brightness, tone, saturation) may write over their input: `out` may
// be `in`.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/CpuFeatures.h"

namespace vx::effects {

// Tone as per-channel lightening and darkening amounts (B, G, R, then 0 for alpha):
// the same table the layer tone step builds, written as arithmetic.
struct ToneAmounts {
  std::array<int, 4> lighten{};
  std::array<int, 4> darken{};
};
ToneAmounts toneAmounts(uint32_t tone);

// The multiplier that divides a blur sum of at most 255 * count by count exactly:
// sum / count == (sum * multiplier) >> kDivideShift for every such sum.
constexpr int kDivideShift = 31;
uint32_t divideMultiplier(int count);

struct FilterRowSet {
  SimdLevel level = SimdLevel::Plain;
  // c' = clamp(c + delta) for B, G and R; alpha copied.
  void (*brightness)(uint8_t* out, const uint8_t* in, int pixels, int delta) = nullptr;
  void (*tone)(uint8_t* out, const uint8_t* in, int pixels, const ToneAmounts& amounts) = nullptr;
  void (*saturation)(uint8_t* out, const uint8_t* in, int pixels, int saturation) = nullptr;
  // Box blur, column pass: running sums of whole rows of bytes (channels side by side).
  void (*addRow)(uint32_t* sums, const uint8_t* bytes, int count) = nullptr;
  void (*subtractRow)(uint32_t* sums, const uint8_t* bytes, int count) = nullptr;
  void (*divideRow)(uint8_t* out, const uint32_t* sums, int count, uint32_t multiplier) = nullptr;
  // One step down the column pass in a single sweep: out = sums / count, then the row
  // `entering` is added to the sums and `leaving` taken out (either may be null).
  void (*slideColumns)(uint8_t* out, uint32_t* sums, const uint8_t* entering,
                       const uint8_t* leaving, int count, uint32_t multiplier) = nullptr;
  // Box blur, row pass: every pixel becomes the truncated mean of the pixels within
  // `radius` of it inside the row. `multipliers[k]` divides by k.
  void (*boxRow)(uint8_t* out, const uint8_t* in, int pixels, int radius,
                 const uint32_t* multipliers) = nullptr;
  // The weighted blur: out[b] = (weights[0] sources[0][b] + ... ) / total, truncated,
  // for the bytes b = begin ... end - 1 (out is indexed the same way). Weights are
  // 0 ... 512, total > 0, and every sum stays below 2^31 (255 times the total).
  void (*weightedSum)(uint8_t* out, const uint8_t* const* sources, const int32_t* weights, int taps,
                      int begin, int end, int32_t total) = nullptr;
  // Each pixel, as a 32-bit word with alpha in the top byte, becomes
  // (out & fromOut) | (in & fromIn): how a blur keeps the source's alpha or only its own.
  void (*mergeBits)(uint8_t* out, const uint8_t* in, int pixels, uint32_t fromOut,
                    uint32_t fromIn) = nullptr;
};

// The set for a level (built once; on a processor without the level, the set of the
// level below).
const FilterRowSet& filterRows(SimdLevel level);

FilterRowSet makePlainFilterRows();
const FilterRowSet& plainFilterRows();
void addSse2FilterRows(FilterRowSet& set);
void addAvx2FilterRows(FilterRowSet& set);

}  // namespace vx::effects
