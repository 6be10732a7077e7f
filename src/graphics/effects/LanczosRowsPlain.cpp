// The reference Lanczos-2 row routines, and the choice of the set by level.
#include <array>
#include <cstddef>

#include "graphics/effects/LanczosRows.h"

namespace vx::effects {

namespace {

constexpr int kAlpha = 3;

// The rounded channel from a wrapped sum: arithmetic shift, then held in 0 ... 255.
uint8_t finishChannel(uint32_t sum, int channel) {
  const int32_t v = static_cast<int32_t>(sum + 32768u) >> 16;
  const auto byte = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  // Alpha close to opaque is taken as opaque, so ringing never leaves a faint seam.
  return channel == kAlpha && byte > 252 ? 255 : byte;
}

void filterRowPlain(uint8_t* out, const uint8_t* origin, const LanczosTaps& axis, int begin,
                    int end) {
  const auto taps = static_cast<size_t>(axis.taps);
  for (int i = begin; i < end; ++i) {
    const uint8_t* window = origin + 4 * static_cast<ptrdiff_t>(axis.first[static_cast<size_t>(i)]);
    const int32_t* weights = axis.weight.data() + static_cast<size_t>(i) * taps;
    uint32_t sums[4] = {0, 0, 0, 0};
    for (size_t p = 0; p < taps; ++p) {
      const auto w = static_cast<uint32_t>(weights[p]);
      for (size_t c = 0; c < 4; ++c) sums[c] += w * window[4 * p + c];
    }
    for (int c = 0; c < 4; ++c) out[4 * i + c] = finishChannel(sums[c], c);
  }
}

void sumRowsPlain(uint8_t* out, const uint8_t* const* rows, const LanczosTaps& axis, int index,
                  int begin, int end) {
  const auto taps = static_cast<size_t>(axis.taps);
  const int32_t* weights = axis.weight.data() + static_cast<size_t>(index) * taps;
  for (int b = begin; b < end; ++b) {
    uint32_t sum = 0;
    for (size_t p = 0; p < taps; ++p) sum += static_cast<uint32_t>(weights[p]) * rows[p][b];
    out[b] = finishChannel(sum, b & 3);
  }
}

uint32_t pairOfWords(int32_t first, int32_t second) {
  return (static_cast<uint32_t>(first) & 0xFFFF) | (static_cast<uint32_t>(second) << 16);
}

}  // namespace

void splitLanczosWeights(LanczosTaps& axis) {
  axis.split.resize(axis.weight.size());
  // w = 256 * (w >> 8) + (w & 255): both parts fit a signed 16-bit word for any
  // weight of magnitude below 2^23, so two 16-bit multiply-adds give the exact product.
  auto high = [](int32_t w) { return w >> 8; };
  auto low = [](int32_t w) { return w & 255; };
  for (size_t q = 0; q + 4 <= axis.weight.size(); q += 4) {
    const int32_t* w = axis.weight.data() + q;
    axis.split[q] = pairOfWords(high(w[0]), high(w[2]));
    axis.split[q + 1] = pairOfWords(high(w[1]), high(w[3]));
    axis.split[q + 2] = pairOfWords(low(w[0]), low(w[2]));
    axis.split[q + 3] = pairOfWords(low(w[1]), low(w[3]));
  }
}

const LanczosRowSet& plainLanczosRows() {
  static const LanczosRowSet set{filterRowPlain, sumRowsPlain};
  return set;
}

const LanczosRowSet& lanczosRows(SimdLevel level) {
  static const std::array<LanczosRowSet, kSimdLevelCount> sets =
      setsPerLevel(plainLanczosRows(), addSse2LanczosRows, addAvx2LanczosRows);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx::effects
