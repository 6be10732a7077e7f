// Lanczos-2 resampling of a whole surface: rows into a temporary of result width x
// source height, then columns into the result. Each axis maps result index i to the
// source position c = i / d with d = (result - 1) / (source - 1), so the first and
// last pixels of both line up.
//
// The weights of each result index are made once per axis and scaled so that they
// sum to exactly 65536: a flat area keeps its value, and each channel is the rounded
// weighted sum without a division. When enlarging, the kernel is taken at the
// source's own spacing (L(c - j), radius 2); when reducing it is stretched over the
// result's spacing (d L((c - j) d), radius 2 / d) so that every source pixel counts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/effects/ResampleSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {

namespace {

constexpr double kPi = 3.1415927f;  // single precision, as the kernel has always used
constexpr int32_t kUnit = 65536;

double sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }
double lanczos2(double x) { return std::fabs(x) < 2 ? sinc(x) * sinc(x / 2) : 0.0; }

// The taps of every result index of one axis: `start[i]` ... `start[i + 1]` index
// into `pixel` (source indices, mirrored at the edges) and `weight`.
struct TapTable {
  std::vector<int32_t> start, pixel, weight;
};

TapTable lanczosTaps(int sourceSize, int resultSize) {
  TapTable t;
  const double d = (resultSize > 1 && sourceSize > 1)
                       ? static_cast<double>(resultSize - 1) / (sourceSize - 1)
                       : static_cast<double>(resultSize) / sourceSize;
  const bool enlarging = d >= 1;
  const double radius = enlarging ? 2.0 : 2.0 / d;
  auto mirrored = [&](int64_t j) {
    if (j < 0) j = -j;
    if (j >= sourceSize) j = 2 * int64_t{sourceSize} - j - 1;
    // A source narrower than the kernel mirrors past its other edge; hold there.
    return static_cast<int32_t>(std::clamp<int64_t>(j, 0, sourceSize - 1));
  };
  t.start.reserve(static_cast<size_t>(resultSize) + 1);
  for (int i = 0; i < resultSize; ++i) {
    t.start.push_back(static_cast<int32_t>(t.pixel.size()));
    const double c = i / d;
    const auto first = static_cast<int64_t>(std::floor(c - radius));
    const auto last = static_cast<int64_t>(std::ceil(c + radius));
    const size_t begin = t.weight.size();
    int64_t sum = 0;
    size_t largest = begin;
    for (int64_t j = first; j <= last; ++j) {
      const double x = c - static_cast<double>(j);
      const double value = enlarging ? lanczos2(x) : lanczos2(x * d) * d;
      const auto weight = static_cast<int32_t>(std::trunc(value * kUnit));
      if (weight == 0) continue;
      t.pixel.push_back(mirrored(j));
      t.weight.push_back(weight);
      sum += weight;
      if (weight > t.weight[largest]) largest = t.weight.size() - 1;
    }
    if (t.weight.size() == begin) {  // no tap reached: take the nearest pixel
      t.pixel.push_back(mirrored(std::llround(c)));
      t.weight.push_back(kUnit);
    } else if (sum != kUnit && sum != 0) {
      // Scale to 65536 and give the rounding remainder to the largest tap.
      int64_t scaled = 0;
      for (size_t k = begin; k < t.weight.size(); ++k) {
        t.weight[k] = static_cast<int32_t>(int64_t{t.weight[k]} * kUnit / sum);
        scaled += t.weight[k];
      }
      t.weight[largest] += static_cast<int32_t>(kUnit - scaled);
    }
  }
  t.start.push_back(static_cast<int32_t>(t.pixel.size()));
  return t;
}

uint8_t finish(int32_t sum, int channel) {
  const uint8_t v = clampByte((sum + kUnit / 2) >> 16);
  // Alpha close to opaque is taken as opaque, so ringing never leaves a faint seam.
  return channel == 3 && v > 252 ? 255 : v;
}

}  // namespace

void resampleLanczos2(const LayerSurface& source, LayerSurface& out, ResultSize size) {
  const int sourceWidth = source.width(), sourceHeight = source.height();
  const TapTable across = lanczosTaps(sourceWidth, size.width);
  const TapTable down = lanczosTaps(sourceHeight, size.height);
  const size_t rowBytes = static_cast<size_t>(size.width) * 4;
  std::vector<uint8_t> between(rowBytes * static_cast<size_t>(sourceHeight));
  for (int y = 0; y < sourceHeight; ++y) {
    const uint8_t* from = source.row(y);
    uint8_t* to = between.data() + rowBytes * static_cast<size_t>(y);
    for (int i = 0; i < size.width; ++i) {
      // Four channel sums in 32 bits: the weights' magnitudes add up to well under
      // 2^23, so 255 times that stays far from overflow.
      int32_t sums[4] = {0, 0, 0, 0};
      const auto k0 = static_cast<size_t>(across.start[static_cast<size_t>(i)]);
      const auto k1 = static_cast<size_t>(across.start[static_cast<size_t>(i) + 1]);
      for (size_t k = k0; k < k1; ++k) {
        const uint8_t* p = from + static_cast<size_t>(across.pixel[k]) * 4;
        const int32_t w = across.weight[k];
        sums[0] += w * p[0];
        sums[1] += w * p[1];
        sums[2] += w * p[2];
        sums[3] += w * p[3];
      }
      for (int c = 0; c < 4; ++c) to[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] = finish(sums[c], c);
    }
  }
  // Columns: each result row sums whole rows of the temporary, which keeps the
  // reads in order and lets the compiler vectorise the inner loop.
  std::vector<int32_t> sums(rowBytes);
  for (int r = 0; r < size.height; ++r) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t k = down.start[static_cast<size_t>(r)]; k < down.start[static_cast<size_t>(r) + 1]; ++k) {
      const uint8_t* from = between.data() + rowBytes * static_cast<size_t>(down.pixel[static_cast<size_t>(k)]);
      const int32_t w = down.weight[static_cast<size_t>(k)];
      for (size_t b = 0; b < rowBytes; ++b) sums[b] += w * from[b];
    }
    uint8_t* to = out.row(r);
    for (size_t b = 0; b < rowBytes; ++b) to[b] = finish(sums[b], static_cast<int>(b & 3));
  }
}

}  // namespace vx::effects
