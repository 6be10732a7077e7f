// Bicubic resampling (the cubic with a = -1) over a window in whole pixels. Positions
// are 8.8 fixed point; each result pixel mixes the 4 x 4 source pixels around its
// position with integer weights Ky x Kx / 256 and divides by their sum. Taps off the
// source are left out of both sums.
//
// The 16 weights depend only on the row's and the column's fractions, so they are made
// once per column fraction whenever the row fraction changes, and the pixels whose taps
// all lie on the source go through the vector rows of BicubicRows.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/effects/BicubicRows.h"
#include "graphics/effects/ResampleSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {

namespace {

constexpr int kKernelEntries = 513;

std::array<int32_t, kKernelEntries> makeBicubicKernel() {
  std::array<int32_t, kKernelEntries> k{};
  for (int l = 0; l < kKernelEntries; ++l) {
    const double t = l / 256.0;
    const double v = t <= 1 ? 1 - 2 * t * t + t * t * t : 4 - 8 * t + 5 * t * t - t * t * t;
    k[static_cast<size_t>(l)] = static_cast<int32_t>(std::trunc(256 * v));
  }
  return k;
}

// One axis: each result index's source pixel p (the second of the four taps), its
// fraction, and the four tap weights K[256 + f], K[f], K[256 - f], K[512 - f].
struct CubicAxis {
  std::vector<int64_t> pixel;
  std::vector<uint8_t> fraction;
  std::vector<int32_t> firstTap;  // p - 1 where all four taps lie on the source, else 0
  std::vector<uint8_t> fractionsUsed;

  bool inside(int i, int64_t sourceSize) const {
    const int64_t p = pixel[static_cast<size_t>(i)];
    return p >= 1 && p + 2 < sourceSize;
  }
};

CubicAxis cubicAxis(int64_t from100, int64_t to100, int size, int64_t sourceSize) {
  CubicAxis a;
  a.pixel.resize(static_cast<size_t>(size));
  a.fraction.resize(static_cast<size_t>(size));
  a.firstTap.resize(static_cast<size_t>(size));
  std::array<bool, 256> used{};
  const int64_t first = from100 / 100, span = to100 / 100 - first + 1;
  for (int i = 0; i < size; ++i) {
    // The division comes first, as the positions have always been computed.
    const Wide position = (Wide{int64_t{i} * 65536 / size} * span) >> 8;
    const auto k = static_cast<size_t>(i);
    a.pixel[k] = first + static_cast<int64_t>(position >> 8);
    a.fraction[k] = static_cast<uint8_t>(position & 0xFF);
    if (a.inside(i, sourceSize)) {
      a.firstTap[k] = static_cast<int32_t>(a.pixel[k] - 1);
      used[a.fraction[k]] = true;
    }
  }
  for (int f = 0; f < 256; ++f)
    if (used[static_cast<size_t>(f)]) a.fractionsUsed.push_back(static_cast<uint8_t>(f));
  return a;
}

std::array<int32_t, 4> tapWeights(const int32_t* k, int f) {
  return {k[256 + f], k[f], k[256 - f], k[512 - f]};
}

// A pixel near the source's edges: only the taps on the source count.
void edgePixel(uint8_t* o, const LayerSurface& source, int64_t px, int64_t py,
               const std::array<int32_t, 4>& ky, const std::array<int32_t, 4>& kx) {
  const int64_t w = source.width(), h = source.height();
  int32_t sums[4] = {0, 0, 0, 0};
  int32_t weightSum = 0;
  for (int a = 0; a < 4; ++a) {
    const int64_t y = py - 1 + a;
    if (y < 0 || y >= h) continue;
    for (int b = 0; b < 4; ++b) {
      const int64_t x = px - 1 + b;
      if (x < 0 || x >= w) continue;
      const int32_t weight = ky[static_cast<size_t>(a)] * kx[static_cast<size_t>(b)] / 256;
      const uint8_t* p = source.pixel(static_cast<int>(x), static_cast<int>(y));
      for (int c = 0; c < 4; ++c) sums[c] += weight * p[c];
      weightSum += weight;
    }
  }
  if (weightSum == 0) weightSum = 1;
  for (int c = 0; c < 4; ++c) o[c] = clampByte(sums[c] / weightSum);
}

}  // namespace

const int32_t* bicubicKernel() {
  static const std::array<int32_t, kKernelEntries> kernel = makeBicubicKernel();
  return kernel.data();
}

void resampleBicubic(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                     ResultSize size, SimdLevel level) {
  const int32_t* k = bicubicKernel();
  const BicubicRowSet& rows = bicubicRows(level);
  const int64_t w = source.width(), h = source.height();
  const CubicAxis xs = cubicAxis(window.x0, window.x1, size.width, w);
  const CubicAxis ys = cubicAxis(window.y0, window.y1, size.height, h);
  // The weights of every column fraction under the current row fraction; rows with
  // the same fraction share them.
  std::vector<BicubicWeights> byFraction(256);
  int weightsMadeFor = -1;

  for (int r = 0; r < size.height; ++r) {
    uint8_t* row = out.row(r);
    std::memset(row, 0, static_cast<size_t>(size.width) * 4);
    const int64_t py = ys.pixel[static_cast<size_t>(r)];
    if (py < 0 || py >= h) continue;
    const int fy = ys.fraction[static_cast<size_t>(r)];
    const std::array<int32_t, 4> ky = tapWeights(k, fy);
    const bool rowInside = ys.inside(r, h);
    if (rowInside && weightsMadeFor != fy) {
      for (const uint8_t fx : xs.fractionsUsed) {
        const std::array<int32_t, 4> kx = tapWeights(k, fx);
        BicubicWeights& weights = byFraction[fx];
        int32_t sum = 0;
        for (int a = 0; a < 4; ++a)
          for (int b = 0; b < 4; ++b) {
            const int32_t weight = ky[static_cast<size_t>(a)] * kx[static_cast<size_t>(b)] / 256;
            weights.set(a, b, static_cast<int16_t>(weight));
            sum += weight;
          }
        weights.divisor = sum == 0 ? 1 : sum;
      }
      weightsMadeFor = fy;
    }
    BicubicRun run{};
    if (rowInside)
      for (int a = 0; a < 4; ++a) run.rows[a] = source.row(static_cast<int>(py - 1 + a));
    run.byFraction = byFraction.data();
    for (int i = 0; i < size.width;) {
      if (rowInside && xs.inside(i, w)) {
        // A run of pixels whose taps all lie on the source.
        int end = i + 1;
        while (end < size.width && xs.inside(end, w)) ++end;
        run.firstTap = xs.firstTap.data() + i;
        run.fraction = xs.fraction.data() + i;
        run.count = end - i;
        rows.interior(row + static_cast<size_t>(i) * 4, run);
        i = end;
        continue;
      }
      const int64_t px = xs.pixel[static_cast<size_t>(i)];
      if (px >= 0 && px < w)
        edgePixel(row + static_cast<size_t>(i) * 4, source, px, py, ky,
                  tapWeights(k, xs.fraction[static_cast<size_t>(i)]));
      ++i;
    }
  }
}

}  // namespace vx::effects
