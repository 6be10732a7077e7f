#include "graphics/effects/Blurs.h"

#include <algorithm>
#include <cstddef>

namespace vx::effects {

namespace {

// A block of pixels seen through its first pixel and the distance between rows.
struct Plane {
  const uint8_t* base;
  ptrdiff_t pitch;
  const uint8_t* row(int y) const { return base + pitch * y; }
};
struct MutablePlane {
  uint8_t* base;
  ptrdiff_t pitch;
  uint8_t* row(int y) const { return base + pitch * y; }
};

constexpr int kWeightLimit = 10;  // 512 >> 10 and beyond weigh nothing

void prepareMultipliers(int radius, std::vector<uint32_t>& multipliers) {
  const size_t size = static_cast<size_t>(2 * radius + 2);
  if (multipliers.size() == size) return;
  multipliers.assign(size, 0);
  for (size_t count = 1; count < size; ++count)
    multipliers[count] = divideMultiplier(static_cast<int>(count));
}

void boxRows(Plane in, MutablePlane out, int width, int height, int radius,
             const FilterRowSet& rows, const std::vector<uint32_t>& multipliers) {
  for (int y = 0; y < height; ++y)
    rows.boxRow(out.row(y), in.row(y), width, radius, multipliers.data());
}

void boxColumns(Plane in, MutablePlane out, int width, int height, int radius,
                const FilterRowSet& rows, BlurScratch& scratch) {
  const int bytes = width * 4;
  scratch.sums.assign(static_cast<size_t>(bytes), 0);
  uint32_t* sums = scratch.sums.data();
  for (int y = 0; y <= std::min(radius, height - 1); ++y) rows.addRow(sums, in.row(y), bytes);
  for (int y = 0; y < height; ++y) {
    const int count = std::min(y + radius, height - 1) - std::max(y - radius, 0) + 1;
    rows.slideColumns(out.row(y), sums, y + radius + 1 < height ? in.row(y + radius + 1) : nullptr,
                      y - radius >= 0 ? in.row(y - radius) : nullptr, bytes,
                      scratch.multipliers[static_cast<size_t>(count)]);
  }
}

// Pixels first ... end - 1 of one line of `count` pixels, `step` bytes apart, one at a
// time. The window of pixel x is max(x - n, 0) ... min(x + n, count - 1), and its
// pixel L + m weighs weights[m]: at the start of a line the window keeps the outer
// weights first.
void weightedPixels(const uint8_t* in, ptrdiff_t inStep, uint8_t* out, ptrdiff_t outStep, int count,
                    int radius, int first, int end, const BlurScratch& scratch) {
  const int32_t* weights = scratch.weights.data();
  for (int x = first; x < end; ++x) {
    const int left = std::max(x - radius, 0), right = std::min(x + radius, count - 1);
    const int64_t total = scratch.weightTotals[static_cast<size_t>(right - left + 1)];
    uint8_t* o = out + outStep * x;
    if (total == 0) {
      // Only weightless pixels in the window (a very short line under a wide radius):
      // the pixel keeps its value rather than divide by nothing.
      std::copy_n(in + inStep * x, 4, o);
      continue;
    }
    int64_t sum[4] = {};
    for (int m = 0; m <= right - left; ++m) {
      if (weights[m] == 0) continue;
      const uint8_t* p = in + inStep * (left + m);
      for (int c = 0; c < 4; ++c) sum[c] += int64_t{weights[m]} * p[c];
    }
    for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>(sum[c] / total);
  }
}

// The taps of a window of `count` pixels that weigh something, their sources being
// `base` plus `stride` bytes per pixel of the window.
void gatherTaps(BlurScratch& scratch, int count, const uint8_t* base, ptrdiff_t stride) {
  scratch.tapSources.clear();
  scratch.tapWeights.clear();
  for (int m = 0; m < count; ++m) {
    if (scratch.weights[static_cast<size_t>(m)] == 0) continue;
    scratch.tapSources.push_back(base + stride * m);
    scratch.tapWeights.push_back(scratch.weights[static_cast<size_t>(m)]);
  }
}

void weightedSum(const FilterRowSet& rows, const BlurScratch& scratch, uint8_t* out, int bytes,
                 int64_t total) {
  rows.weightedSum(out, scratch.tapSources.data(), scratch.tapWeights.data(),
                   static_cast<int>(scratch.tapWeights.size()), 0, bytes,
                   static_cast<int32_t>(total));
}

// Along rows. The pixels whose window is whole (n ... width - 1 - n) all weigh their
// neighbours alike, so that stretch of a row is a weighted sum of shifted copies of the
// row; the pixels near the ends go one at a time.
void weightedRows(Plane in, MutablePlane out, int width, int height, int radius,
                  const FilterRowSet& rows, BlurScratch& scratch) {
  const int wholeBegin = radius, wholeEnd = width - radius;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = in.row(y);
    uint8_t* to = out.row(y);
    if (wholeBegin >= wholeEnd) {
      weightedPixels(from, 4, to, 4, width, radius, 0, width, scratch);
      continue;
    }
    weightedPixels(from, 4, to, 4, width, radius, 0, wholeBegin, scratch);
    // Byte b of the stretch is pixel n + b / 4, whose window starts at pixel b / 4.
    gatherTaps(scratch, 2 * radius + 1, from, 4);
    weightedSum(rows, scratch, to + 4 * wholeBegin, 4 * (wholeEnd - wholeBegin),
                scratch.weightTotals[static_cast<size_t>(2 * radius + 1)]);
    weightedPixels(from, 4, to, 4, width, radius, wholeEnd, width, scratch);
  }
}

// Along columns, a whole row of results at a time: each is the weighted sum of the
// rows in its window.
void weightedColumns(Plane in, MutablePlane out, int width, int height, int radius,
                     const FilterRowSet& rows, BlurScratch& scratch) {
  for (int y = 0; y < height; ++y) {
    const int top = std::max(y - radius, 0), bottom = std::min(y + radius, height - 1);
    const int64_t total = scratch.weightTotals[static_cast<size_t>(bottom - top + 1)];
    if (total == 0) {
      std::copy_n(in.row(y), 4 * static_cast<size_t>(width), out.row(y));
      continue;
    }
    gatherTaps(scratch, bottom - top + 1, in.row(top), in.pitch);
    weightedSum(rows, scratch, out.row(y), 4 * width, total);
  }
}

}  // namespace

void weightedKernel(int radius, std::vector<int32_t>& weights) {
  const int q = 2 * radius / 8;
  weights.assign(static_cast<size_t>(2 * radius + 1), 0);
  for (int d = -radius; d <= radius; ++d) {
    const int distance = d < 0 ? -d : d;
    const int shift = distance - q;
    weights[static_cast<size_t>(d + radius)] = shift <= 0              ? 512
                                               : shift >= kWeightLimit ? 0
                                                                       : 512 >> shift;
  }
}

void blur(const LayerSurface& in, PixelBox box, LayerSurface& out, BlurKind kind, int radius,
          bool hasAlpha, const FilterRowSet& rows, BlurScratch& scratch) {
  const int width = box.width(), height = box.height();
  radius = std::max(radius, 1);
  const Plane source{in.pixel(box.x0, box.y0), static_cast<ptrdiff_t>(in.pitch())};
  const MutablePlane result{out.data(), static_cast<ptrdiff_t>(out.pitch())};
  const bool shadow = kind == BlurKind::Shadow || (kind == BlurKind::BoxShadow && hasAlpha);
  const bool weighted = kind == BlurKind::Weighted || kind == BlurKind::Shadow;
  const bool alongRows = kind != BlurKind::VerticalBox,
             alongColumns = kind != BlurKind::HorizontalBox;

  // The intermediate of two-pass blurs.
  MutablePlane middle = result;
  if (alongRows && alongColumns) {
    scratch.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    middle = {scratch.pixels.data(), static_cast<ptrdiff_t>(width) * 4};
  }
  const Plane middleIn{middle.base, middle.pitch};
  if (weighted) {
    weightedKernel(radius, scratch.weights);
    scratch.weightTotals.assign(scratch.weights.size() + 1, 0);
    for (size_t m = 0; m < scratch.weights.size(); ++m)
      scratch.weightTotals[m + 1] = scratch.weightTotals[m] + scratch.weights[m];
    if (alongRows) weightedRows(source, middle, width, height, radius, rows, scratch);
    weightedColumns(alongRows ? middleIn : source, result, width, height, radius, rows, scratch);
  } else {
    prepareMultipliers(radius, scratch.multipliers);
    if (alongRows) boxRows(source, middle, width, height, radius, rows, scratch.multipliers);
    if (alongColumns)
      boxColumns(alongRows ? middleIn : source, result, width, height, radius, rows, scratch);
  }

  // The passes mixed all four channels. A shadow keeps only the blurred alpha over
  // black; a layer without alpha keeps its own alpha.
  if (!shadow && hasAlpha) return;
  const uint32_t alpha = 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    if (shadow)
      rows.mergeBits(out.row(y), source.row(y), width, alpha, 0);
    else
      rows.mergeBits(out.row(y), source.row(y), width, ~alpha, alpha);
  }
}

}  // namespace vx::effects
