// The reference row routines of the effects, and the choice of the set by level.
#include <algorithm>
#include <cstring>

#include "graphics/ColourAdjust.h"
#include "graphics/effects/FilterRows.h"

namespace vx::effects {

// Channel c reads byte c of the tone, blue first. Example: 0x80 gives no change, and 0 gives
// darken 128, which takes c to c - (128 * c >> 7) = 0. With 0xFF, c + (128 * (255 - c) >> 7)
// reaches 255. Alpha's entries stay 0.
ToneAmounts toneAmounts(uint32_t tone) {
  ToneAmounts amounts;
  for (int c = 0; c < 3; ++c) {
    const int v = static_cast<int>((tone >> (8 * c)) & 0xFF);
    // As the tone table: full 0xFF lightens all the way to white.
    amounts.lighten[c] = v >= 255 ? 128 : std::max(0, v - 128);
    amounts.darken[c] = std::max(0, 128 - v);
  }
  return amounts;
}

// Rounds 2^31 / count up. Example: count 3 gives 715827883, and 765 * 715827883 >> 31 is 255, the
// exact quotient.
uint32_t divideMultiplier(int count) {
  const uint64_t scale = uint64_t{1} << kDivideShift;
  return static_cast<uint32_t>((scale + static_cast<uint64_t>(count) - 1) /
                               static_cast<uint64_t>(count));
}

namespace {

// The product is taken in 64 bits because sum * multiplier would overflow 32 bits.
uint8_t divided(uint32_t sum, uint32_t multiplier) {
  return static_cast<uint8_t>((static_cast<uint64_t>(sum) * multiplier) >> kDivideShift);
}

void brightnessPlain(uint8_t* out, const uint8_t* in, int pixels, int delta) {
  for (int i = 0; i < pixels; ++i, out += 4, in += 4) {
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(in[c] + delta, 0, 255));
    out[3] = in[3];
  }
}

void tonePlain(uint8_t* out, const uint8_t* in, int pixels, const ToneAmounts& t) {
  for (int i = 0; i < pixels; ++i, out += 4, in += 4) {
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<uint8_t>(in[c] + ((t.lighten[c] * (255 - in[c])) >> 7) -
                                    ((t.darken[c] * in[c]) >> 7));
    out[3] = in[3];
  }
}

void saturationPlain(uint8_t* out, const uint8_t* in, int pixels, int saturation) {
  for (int i = 0; i < pixels; ++i, out += 4, in += 4) {
    // The pixel is copied to a local first so that out may be in, as the header allows.
    uint8_t pixel[4] = {in[0], in[1], in[2], in[3]};
    saturatePixel(pixel, saturation);
    std::copy_n(pixel, 4, out);
  }
}

void addRowPlain(uint32_t* sums, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) sums[i] += bytes[i];
}

void subtractRowPlain(uint32_t* sums, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) sums[i] -= bytes[i];
}

void divideRowPlain(uint8_t* out, const uint32_t* sums, int count, uint32_t multiplier) {
  for (int i = 0; i < count; ++i) out[i] = divided(sums[i], multiplier);
}

void slideColumnsPlain(uint8_t* out, uint32_t* sums, const uint8_t* entering,
                       const uint8_t* leaving, int count, uint32_t multiplier) {
  for (int i = 0; i < count; ++i) {
    out[i] = divided(sums[i], multiplier);
    // The sums are divided before the step, so out reflects the window before entering and leaving
    // change it; the int difference may be negative and wraps correctly into the unsigned sums.
    sums[i] += (entering ? entering[i] : 0) - (leaving ? leaving[i] : 0);
  }
}

void boxRowPlain(uint8_t* out, const uint8_t* in, int pixels, int radius,
                 const uint32_t* multipliers) {
  if (pixels <= 0) return;
  uint32_t sum[4] = {};
  // The window of pixel 0 is 0 ... min(radius, pixels - 1).
  int right = std::min(radius, pixels - 1);
  for (int x = 0; x <= right; ++x)
    for (int c = 0; c < 4; ++c) sum[c] += in[4 * x + c];
  for (int x = 0; x < pixels; ++x) {
    const int left = std::max(x - radius, 0);
    // Windows are clipped to the row, so the divisor shrinks at the ends: with 5 pixels and radius
    // 2 the counts run 3, 4, 5, 4, 3. multipliers needs entries up to min(pixels, 2 * radius + 1).
    // Alpha is averaged too.
    const uint32_t m = multipliers[right - left + 1];
    for (int c = 0; c < 4; ++c) out[4 * x + c] = divided(sum[c], m);
    // Slide to the window of x + 1.
    if (x + radius + 1 < pixels) {
      ++right;
      for (int c = 0; c < 4; ++c) sum[c] += in[4 * right + c];
    }
    // Pixel x - radius leaves only once it exists, so near the start the window's left edge stays
    // at 0.
    if (x - radius >= 0)
      for (int c = 0; c < 4; ++c) sum[c] -= in[4 * (x - radius) + c];
  }
}

void weightedSumPlain(uint8_t* out, const uint8_t* const* sources, const int32_t* weights, int taps,
                      int begin, int end, int32_t total) {
  // A chunk of bytes at a time, each tap's source read in order.
  constexpr int kChunk = 256;
  // Chunks keep the partial sums in a fixed stack array of 256; each int32 sum stays in range by
  // the header's bound of 255 times the total.
  int32_t sums[kChunk];
  for (int chunk = begin; chunk < end; chunk += kChunk) {
    const int n = std::min(kChunk, end - chunk);
    std::fill_n(sums, n, 0);
    for (int m = 0; m < taps; ++m) {
      const uint8_t* source = sources[m] + chunk;
      const int32_t weight = weights[m];
      for (int b = 0; b < n; ++b) sums[b] += weight * source[b];
    }
    // Truncating division: for weights 512 and 256 and a total of 768, bytes 100 and 200 give
    // (51200 + 51200) / 768 = 133.
    for (int b = 0; b < n; ++b) out[chunk + b] = static_cast<uint8_t>(sums[b] / total);
  }
}

void mergeBitsPlain(uint8_t* out, const uint8_t* in, int pixels, uint32_t fromOut,
                    uint32_t fromIn) {
  for (int x = 0; x < pixels; ++x) {
    uint32_t o, i;
    // memcpy lets pixels sit at any address without unaligned word loads.
    std::memcpy(&o, out + 4 * x, 4);
    std::memcpy(&i, in + 4 * x, 4);
    o = (o & fromOut) | (i & fromIn);
    std::memcpy(out + 4 * x, &o, 4);
  }
}

}  // namespace

FilterRowSet makePlainFilterRows() {
  FilterRowSet set;
  set.brightness = brightnessPlain;
  set.tone = tonePlain;
  set.saturation = saturationPlain;
  set.addRow = addRowPlain;
  set.subtractRow = subtractRowPlain;
  set.divideRow = divideRowPlain;
  set.slideColumns = slideColumnsPlain;
  set.boxRow = boxRowPlain;
  set.weightedSum = weightedSumPlain;
  set.mergeBits = mergeBitsPlain;
  return set;
}

const FilterRowSet& plainFilterRows() {
  // Built once, on first use, by a function-local static.
  static const FilterRowSet set = makePlainFilterRows();
  return set;
}

const FilterRowSet& filterRows(SimdLevel level) {
  // One set per level, indexed by the level's value, so level must be below kSimdLevelCount.
  static const std::array<FilterRowSet, kSimdLevelCount> sets =
      setsPerLevel(plainFilterRows(), addSse2FilterRows, addAvx2FilterRows);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx::effects
