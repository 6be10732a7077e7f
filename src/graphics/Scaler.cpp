/*
 * Scales a whole LayerSurface into a caller's pixel buffer, four bytes per pixel. sampleAxis
 * precomputes, per axis, each output position's two source neighbours and an 8-bit weight. The
 * pool then splits the output rows among its workers. Nearest scaling picks one source pixel per
 * output pixel. Bilinear scaling first blends source rows horizontally into cached rows, then
 * mixes two of them vertically with one weight per output row.
 */
#include "graphics/Scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vx {

// With f = 0 the result is exactly top, since (top * 256) >> 8 = top; weights stop at 255, so
// bottom is never copied whole.
void lerpRowsPlain(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<uint8_t>((top[i] * (256 - f) + bottom[i] * f) >> 8);
}

void pickRowPlain(uint8_t* out, const uint8_t* src, const RowSamples& xs) {
  for (int i = 0; i < xs.width; ++i) std::memcpy(out + i * 4, src + xs.first[i] * 4, 4);
}

void blendRowPlain(uint8_t* out, const uint8_t* src, const RowSamples& xs) {
  for (int i = 0; i < xs.width; ++i) {
    const uint8_t* a = src + xs.first[i] * 4;
    const uint8_t* b = src + xs.second[i] * 4;
    // Only the low half of the pair is read; both halves hold the same f.
    const int f = static_cast<int>(xs.weightPairs[i] & 0xFFFF);
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<uint8_t>((a[c] * (256 - f) + b[c] * f) >> 8);
  }
}

const ScaleRoutineSet& scaleRoutines(SimdLevel level) {
  // Built once, on the first call, as a function-local static: one set per level, starting from
  // the plain routines.
  static const std::array<ScaleRoutineSet, kSimdLevelCount> sets =
      setsPerLevel(ScaleRoutineSet{pickRowPlain, blendRowPlain, lerpRowsPlain},
                   addSse2ScaleRoutines, addAvx2ScaleRoutines);
  return sets[static_cast<size_t>(level)];
}

int scaleWeight(int64_t position100, bool sharpen) {
  // The fraction in hundredths becomes 0..253; position 250 gives 50 * 256 / 100 = 128, and
  // sharpened f = 64 gives (-64 * 5) >> 2 = -80, so 48.
  int f = static_cast<int>((position100 % 100) * 256 / 100);
  // (f - 128) * 1.25 + 128 is exact in quarters; its integer part is the floor.
  if (sharpen) f = std::clamp(128 + (((f - 128) * 5) >> 2), 0, 255);
  return f;
}

namespace {

// Source positions of one axis: the two neighbours and the weight of the second.
struct AxisSamples {
  std::vector<int32_t> first, second;
  std::vector<int> weight;
  std::vector<uint32_t> weightPairs;
  RowSamples row() const {
    return {first.data(), second.data(), weightPairs.data(), static_cast<int>(first.size())};
  }
};

AxisSamples sampleAxis(int sourceSize, int size, bool bilinear, bool sharpen) {
  AxisSamples a;
  a.first.resize(size);
  a.second.resize(size);
  a.weight.resize(size);
  for (int i = 0; i < size; ++i) {
    if (bilinear) {
      // Example: sourceSize 3, size 4, i = 1 gives 75, so neighbours 0 and 1 with weight 192; i =
      // 3 gives 225, so neighbour 2 with weight 64.
      const int64_t position = int64_t{i} * sourceSize * 100 / size;
      a.first[i] = static_cast<int>(position / 100);
      // The last source pixel pairs with itself, so nothing past the edge is read.
      a.second[i] = std::min(a.first[i] + 1, sourceSize - 1);
      a.weight[i] = scaleWeight(position, sharpen);
    } else {
      // Nearest keeps one neighbour and weight 0, so pickRow reads only `first`.
      a.first[i] = a.second[i] = static_cast<int>(int64_t{i} * sourceSize / size);
      a.weight[i] = 0;
    }
  }
  a.weightPairs.resize(size);
  for (int i = 0; i < size; ++i)
    a.weightPairs[i] = static_cast<uint32_t>(a.weight[i]) | static_cast<uint32_t>(a.weight[i])
                                                                << 16;
  return a;
}

struct ScaleJob {
  const LayerSurface* source;
  uint8_t* destination;
  size_t pitch;
  int width;
  AxisSamples x, y;
  const ScaleRoutineSet* routines;
};

void nearestRows(const void* context, int first, int end, int) {
  const auto& job = *static_cast<const ScaleJob*>(context);
  const RowSamples xs = job.x.row();
  for (int r = first; r < end; ++r) {
    uint8_t* out = job.destination + job.pitch * r;
    // Rows that repeat a source row (enlarging) copy the row above.
    if (r > first && job.y.first[r] == job.y.first[r - 1])
      std::memcpy(out, out - job.pitch, static_cast<size_t>(job.width) * 4);
    else
      job.routines->pickRow(out, job.source->row(job.y.first[r]), xs);
  }
}

void bilinearRows(const void* context, int first, int end, int) {
  const auto& job = *static_cast<const ScaleJob*>(context);
  const size_t bytes = static_cast<size_t>(job.width) * 4;
  const RowSamples xs = job.x.row();
  // Two blended source rows, kept while consecutive output rows share them.
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(bytes), std::vector<uint8_t>(bytes)};
  int held[2] = {-1, -1};
  // Finds or makes a blended row in a slot other than `keep`'s.
  auto slotFor = [&](int sourceRow, int keep) {
    for (int k = 0; k < 2; ++k)
      if (held[k] == sourceRow) return k;
    // With nothing to keep, the slot holding the lower source row is replaced (-1 when empty);
    // output rows move down, so that row is the one not needed again.
    const int k = keep == 0 ? 1 : keep == 1 ? 0 : (held[0] < held[1] ? 0 : 1);
    job.routines->blendRow(rows[k].data(), job.source->row(sourceRow), xs);
    held[k] = sourceRow;
    return k;
  };
  for (int r = first; r < end; ++r) {
    const int topSlot = slotFor(job.y.first[r], -1);
    // Passing topSlot stops the bottom blend from overwriting the top; when both rows are the same
    // (bottom edge), the top's slot is found and reused.
    const int bottomSlot = slotFor(job.y.second[r], topSlot);
    const uint8_t* top = rows[topSlot].data();
    const uint8_t* bottom = rows[bottomSlot].data();
    job.routines->lerpRows(job.destination + job.pitch * r, top, bottom, job.y.weight[r],
                           static_cast<int>(bytes));
  }
}

}  // namespace

void scaleSurface(WorkerPool& pool, SimdLevel level, const LayerSurface& source,
                  uint8_t* destination, int width, int height, size_t pitch,
                  const ScaleOptions& options) {
  if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0) return;
  ScaleJob job{&source,
               destination,
               pitch,
               width,
               sampleAxis(source.width(), width, options.bilinear, options.sharpen),
               sampleAxis(source.height(), height, options.bilinear, options.sharpen),
               &scaleRoutines(level)};
  // `job` lives on this stack; this is sound because run returns only after every worker has
  // finished its slice.
  if (options.bilinear)
    pool.run(JobCode::BilinearRows, height, bilinearRows, &job);
  else
    pool.run(JobCode::NearestRows, height, nearestRows, &job);
}

}  // namespace vx
