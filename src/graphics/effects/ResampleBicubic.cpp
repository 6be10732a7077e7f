// Bicubic resampling (the cubic with a = -1) over a window in whole pixels. Positions
// are 8.8 fixed point; each result pixel mixes the 4 x 4 source pixels around its
// position with integer weights Ky x Kx / 256 and divides by their sum. Taps off the
// source are left out of both sums.
//
// Per result row the 16 weights depend only on the column's fraction, so they are
// made once per fraction seen in the row rather than once per pixel.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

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
  std::vector<int> fraction;
};

CubicAxis cubicAxis(int64_t from100, int64_t to100, int size) {
  CubicAxis a;
  a.pixel.resize(static_cast<size_t>(size));
  a.fraction.resize(static_cast<size_t>(size));
  const int64_t first = from100 / 100, span = to100 / 100 - first + 1;
  for (int i = 0; i < size; ++i) {
    // The division comes first, as the positions have always been computed.
    const int64_t position = ((int64_t{i} * 65536 / size) * span) >> 8;
    a.pixel[static_cast<size_t>(i)] = first + (position >> 8);
    a.fraction[static_cast<size_t>(i)] = static_cast<int>(position & 0xFF);
  }
  return a;
}

std::array<int32_t, 4> tapWeights(const int32_t* k, int f) {
  return {k[256 + f], k[f], k[256 - f], k[512 - f]};
}

}  // namespace

const int32_t* bicubicKernel() {
  static const std::array<int32_t, kKernelEntries> kernel = makeBicubicKernel();
  return kernel.data();
}

void resampleBicubic(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                     ResultSize size) {
  const int32_t* k = bicubicKernel();
  const CubicAxis xs = cubicAxis(window.x0, window.x1, size.width);
  const CubicAxis ys = cubicAxis(window.y0, window.y1, size.height);
  const int64_t w = source.width(), h = source.height();
  // Per fraction of the row: the 16 weights (row-major, y taps outer) and their sum,
  // valid when `madeFor` holds the row's number.
  struct Weights {
    std::array<int32_t, 16> w;
    int32_t sum;
  };
  std::vector<Weights> byFraction(256);
  std::vector<int> madeFor(256, -1);

  for (int r = 0; r < size.height; ++r) {
    uint8_t* row = out.row(r);
    std::memset(row, 0, static_cast<size_t>(size.width) * 4);
    const int64_t py = ys.pixel[static_cast<size_t>(r)];
    if (py < 0 || py >= h) continue;
    const std::array<int32_t, 4> ky = tapWeights(k, ys.fraction[static_cast<size_t>(r)]);
    const bool rowInside = py >= 1 && py + 2 < h;
    for (int i = 0; i < size.width; ++i) {
      const int64_t px = xs.pixel[static_cast<size_t>(i)];
      if (px < 0 || px >= w) continue;
      const int fx = xs.fraction[static_cast<size_t>(i)];
      int32_t sums[4] = {0, 0, 0, 0};
      int32_t weightSum = 0;
      if (rowInside && px >= 1 && px + 2 < w) {
        Weights& wt = byFraction[static_cast<size_t>(fx)];
        if (madeFor[static_cast<size_t>(fx)] != r) {
          const std::array<int32_t, 4> kx = tapWeights(k, fx);
          wt.sum = 0;
          for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) wt.sum += wt.w[static_cast<size_t>(a * 4 + b)] = ky[static_cast<size_t>(a)] * kx[static_cast<size_t>(b)] / 256;
          madeFor[static_cast<size_t>(fx)] = r;
        }
        for (int a = 0; a < 4; ++a) {
          const uint8_t* p = source.pixel(static_cast<int>(px - 1), static_cast<int>(py - 1 + a));
          for (int b = 0; b < 4; ++b, p += 4) {
            const int32_t weight = wt.w[static_cast<size_t>(a * 4 + b)];
            sums[0] += weight * p[0];
            sums[1] += weight * p[1];
            sums[2] += weight * p[2];
            sums[3] += weight * p[3];
          }
        }
        weightSum = wt.sum;
      } else {
        // Near the source's edges: only the taps on the source count.
        const std::array<int32_t, 4> kx = tapWeights(k, fx);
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
      }
      if (weightSum == 0) weightSum = 1;
      uint8_t* o = row + static_cast<size_t>(i) * 4;
      for (int c = 0; c < 4; ++c) o[c] = clampByte(sums[c] / weightSum);
    }
  }
}

}  // namespace vx::effects
