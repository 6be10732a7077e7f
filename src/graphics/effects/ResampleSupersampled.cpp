// Two-by-two supersampled bilinear resampling on the worker pool. Each result pixel
// takes two sample positions per axis (at its start and half a step on, in 1/256
// pixel), blends each of the four samples bilinearly with 8-bit fractions, and
// averages them in pairs with rounding up. The result rows are split among the
// workers; each worker writes only its own rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/effects/ResampleSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {

namespace {

// One sample position on an axis: the pixel at or before it, the one after it (held
// at the last pixel) and the fraction toward the second.
struct Tap {
  int32_t near = 0, far = 0;
  int fraction = 0;
};

// Both sample positions of every result index, and whether they lie on the source.
struct SampleAxis {
  std::vector<Tap> first, second;
  std::vector<uint8_t> onSource;
};

SampleAxis sampleAxis(int64_t from100, int64_t to100, int size, int64_t size100, int sourceSize) {
  SampleAxis a;
  const auto n = static_cast<size_t>(size);
  a.first.resize(n);
  a.second.resize(n);
  a.onSource.assign(n, 0);
  const int64_t steps = size100 == 100 ? 100 : size100 - 100;
  const Wide span = Wide{to100} - from100;
  const int64_t origin = from100 / 100;
  auto tapAt = [&](Wide position, Tap& tap) {
    const Wide pixel = origin + (position >> 8);
    if (pixel < 0 || pixel >= sourceSize) return false;
    tap.near = static_cast<int32_t>(pixel);
    tap.far = static_cast<int32_t>(std::min<Wide>(pixel + 1, sourceSize - 1));
    tap.fraction = static_cast<int>(position & 0xFF);
    return true;
  };
  for (int i = 0; i < size; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool a0 = tapAt(256 * Wide{i} * span / steps, a.first[k]);
    const bool a1 = tapAt((256 * Wide{i} + 128) * span / steps, a.second[k]);
    a.onSource[k] = a0 && a1;
  }
  return a;
}

struct SupersampleJob {
  const LayerSurface* source;
  LayerSurface* out;
  int width;
  SampleAxis xs, ys;
};

inline int mix(int p, int q, int f) {
  return (p * (256 - f) + q * f) >> 8;
}
inline int average(int p, int q) {
  return (p + q + 1) >> 1;
}

// One bilinear sample of channel c at the row tap and column tap.
inline int sample(const LayerSurface& s, const Tap& row, const Tap& column, int c) {
  const uint8_t* top = s.row(row.near);
  const uint8_t* bottom = s.row(row.far);
  const int upper = mix(top[column.near * 4 + c], top[column.far * 4 + c], column.fraction);
  const int lower = mix(bottom[column.near * 4 + c], bottom[column.far * 4 + c], column.fraction);
  return mix(upper, lower, row.fraction);
}

void supersampleRows(const void* context, int firstRow, int endRow, int) {
  const auto& job = *static_cast<const SupersampleJob*>(context);
  const LayerSurface& s = *job.source;
  for (int r = firstRow; r < endRow; ++r) {
    uint8_t* row = job.out->row(r);
    std::memset(row, 0, static_cast<size_t>(job.width) * 4);
    const auto ry = static_cast<size_t>(r);
    if (!job.ys.onSource[ry]) continue;
    const Tap& a = job.ys.first[ry];
    const Tap& b = job.ys.second[ry];
    for (int l = 0; l < job.width; ++l) {
      const auto cx = static_cast<size_t>(l);
      if (!job.xs.onSource[cx]) continue;
      const Tap& c0 = job.xs.first[cx];
      const Tap& c1 = job.xs.second[cx];
      uint8_t* o = row + cx * 4;
      for (int c = 0; c < 4; ++c) {
        o[c] = static_cast<uint8_t>(average(average(sample(s, a, c0, c), sample(s, b, c0, c)),
                                            average(sample(s, a, c1, c), sample(s, b, c1, c))));
      }
    }
  }
}

}  // namespace

void resampleSupersampled(WorkerPool& pool, const LayerSurface& source, const SourceWindow& window,
                          LayerSurface& out, ResultSize size, int64_t resultWidth100,
                          int64_t resultHeight100) {
  SupersampleJob job{
      &source, &out, size.width,
      sampleAxis(window.x0, window.x1, size.width, resultWidth100, source.width()),
      sampleAxis(window.y0, window.y1, size.height, resultHeight100, source.height())};
  pool.run(JobCode::ResampleRows, size.height, supersampleRows, &job);
}

}  // namespace vx::effects
