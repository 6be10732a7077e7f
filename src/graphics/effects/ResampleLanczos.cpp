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
//
// The sums themselves run in the row routines of the chosen level (LanczosRows.h),
// which take every index's taps as a window of one width.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/effects/LanczosRows.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {

namespace {

constexpr double kPi = 3.1415927f;  // single precision, as the kernel has always used
constexpr int32_t kUnit = 65536;

double sinc(double x) {
  return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
}
double lanczos2(double x) {
  return std::fabs(x) < 2 ? sinc(x) * sinc(x / 2) : 0.0;
}

// Source index j mirrored at the edges. A source narrower than the kernel mirrors
// past its other edge; hold there.
int32_t mirrored(int64_t j, int sourceSize) {
  if (j < 0) j = -j;
  if (j >= sourceSize) j = 2 * int64_t{sourceSize} - j - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(j, 0, sourceSize - 1));
}

// One result index's taps from its first to its last nonzero weight.
struct Window {
  int64_t first = 0;
  std::vector<int32_t> weight;
};

Window windowAt(double c, double d, bool enlarging, double radius) {
  const auto first = static_cast<int64_t>(std::floor(c - radius));
  const auto last = static_cast<int64_t>(std::ceil(c + radius));
  Window w;
  w.first = first;
  for (int64_t j = first; j <= last; ++j) {
    const double x = c - static_cast<double>(j);
    const double value = enlarging ? lanczos2(x) : lanczos2(x * d) * d;
    w.weight.push_back(static_cast<int32_t>(std::trunc(value * kUnit)));
  }
  auto nonzero = [](int32_t v) { return v != 0; };
  const auto lead = std::find_if(w.weight.begin(), w.weight.end(), nonzero);
  if (lead == w.weight.end())
    return {std::llround(c), {kUnit}};  // no tap reached: the nearest pixel
  const auto trail = std::find_if(w.weight.rbegin(), w.weight.rend(), nonzero).base();
  w.first += lead - w.weight.begin();
  w.weight = std::vector<int32_t>(lead, trail);
  int64_t sum = 0;
  size_t largest = 0;  // the first of the largest nonzero weights
  for (size_t k = 0; k < w.weight.size(); ++k) {
    sum += w.weight[k];
    if (w.weight[k] != 0 && w.weight[k] > w.weight[largest]) largest = k;
  }
  if (sum != kUnit && sum != 0) {
    // Scale to 65536 and give the rounding remainder to the largest tap.
    int64_t scaled = 0;
    for (int32_t& v : w.weight) {
      v = static_cast<int32_t>(int64_t{v} * kUnit / sum);
      scaled += v;
    }
    w.weight[largest] += static_cast<int32_t>(kUnit - scaled);
  }
  return w;
}

// Every result index's window, padded with weights of 0 to the widest one.
LanczosTaps lanczosTaps(int sourceSize, int resultSize) {
  const double d = (resultSize > 1 && sourceSize > 1)
                       ? static_cast<double>(resultSize - 1) / (sourceSize - 1)
                       : static_cast<double>(resultSize) / sourceSize;
  const bool enlarging = d >= 1;
  const double radius = enlarging ? 2.0 : 2.0 / d;
  std::vector<Window> windows;
  windows.reserve(static_cast<size_t>(resultSize));
  size_t widest = 0;
  for (int i = 0; i < resultSize; ++i) {
    windows.push_back(windowAt(i / d, d, enlarging, radius));
    widest = std::max(widest, windows.back().weight.size());
  }
  LanczosTaps t;
  t.taps = static_cast<int>((widest + 3) / 4 * 4);
  t.first.reserve(windows.size());
  t.weight.assign(windows.size() * static_cast<size_t>(t.taps), 0);
  for (size_t i = 0; i < windows.size(); ++i) {
    t.first.push_back(static_cast<int32_t>(windows[i].first));
    std::copy(windows[i].weight.begin(), windows[i].weight.end(),
              t.weight.begin() + i * static_cast<size_t>(t.taps));
  }
  splitLanczosWeights(t);
  return t;
}

// A source row with mirrored pixels on both sides, wide enough for every window of
// the row pass, so the windows are plain runs of pixels.
class PaddedRow {
 public:
  PaddedRow(const LanczosTaps& axis, int sourceWidth) : width_(sourceWidth) {
    int64_t lowest = 0, highest = sourceWidth;
    for (int32_t first : axis.first) {
      lowest = std::min<int64_t>(lowest, first);
      highest = std::max<int64_t>(highest, int64_t{first} + axis.taps);
    }
    left_ = static_cast<size_t>(-lowest);
    pixels_.resize(4 * static_cast<size_t>(highest - lowest));
  }

  // Fills the copy from `row` and returns where its pixel 0 lies.
  const uint8_t* fill(const uint8_t* row) {
    const size_t count = pixels_.size() / 4, right = left_ + static_cast<size_t>(width_);
    std::memcpy(pixels_.data() + 4 * left_, row, 4 * static_cast<size_t>(width_));
    auto copyMirrored = [&](size_t k) {
      const int32_t from = mirrored(static_cast<int64_t>(k) - static_cast<int64_t>(left_), width_);
      std::memcpy(pixels_.data() + 4 * k, row + 4 * static_cast<size_t>(from), 4);
    };
    for (size_t k = 0; k < left_; ++k) copyMirrored(k);
    for (size_t k = right; k < count; ++k) copyMirrored(k);
    return pixels_.data() + 4 * left_;
  }

 private:
  int width_;
  size_t left_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace

void resampleLanczos2(const LayerSurface& source, LayerSurface& out, ResultSize size,
                      SimdLevel level) {
  const int sourceWidth = source.width(), sourceHeight = source.height();
  if (size.width <= 0 || size.height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const LanczosRowSet& routines = lanczosRows(level);
  const LanczosTaps across = lanczosTaps(sourceWidth, size.width);
  const LanczosTaps down = lanczosTaps(sourceHeight, size.height);
  const size_t rowBytes = static_cast<size_t>(size.width) * 4;
  // Every byte of the temporary is written by the row pass: no need to clear it first.
  const auto between =
      std::make_unique_for_overwrite<uint8_t[]>(rowBytes * static_cast<size_t>(sourceHeight));
  PaddedRow padded(across, sourceWidth);
  for (int y = 0; y < sourceHeight; ++y)
    routines.filterRow(between.get() + rowBytes * static_cast<size_t>(y),
                       padded.fill(source.row(y)), across, 0, size.width);
  // Columns: each result row sums whole rows of the temporary, which keeps the
  // reads in order.
  std::vector<const uint8_t*> window(static_cast<size_t>(down.taps));
  for (int r = 0; r < size.height; ++r) {
    for (size_t p = 0; p < window.size(); ++p)
      window[p] =
          between.get() +
          rowBytes * static_cast<size_t>(mirrored(
                         int64_t{down.first[static_cast<size_t>(r)]} + static_cast<int64_t>(p),
                         sourceHeight));
    routines.sumRows(out.row(r), window.data(), down, r, 0, static_cast<int>(rowBytes));
  }
}

}  // namespace vx::effects
