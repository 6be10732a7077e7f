// Whole-picture scaling for presenting a set at another size: nearest neighbour, or
// bilinear with positions in 1/100 pixel and 8-bit weights (optionally sharpened:
// each weight f becomes clamp((f - 128) * 1.25 + 128, 0, 255)). Rows are split among
// the workers; the vertical blend has vector variants that give the plain bytes.
#pragma once

#include <cstdint>

#include "graphics/CpuFeatures.h"
#include "graphics/LayerSurface.h"
#include "graphics/WorkerPool.h"

namespace vx {

struct ScaleOptions {
  bool bilinear = false;
  bool sharpen = false;
};

// The x samples of a scale, made once per call: for each destination pixel the two
// source pixels and the weight of the second, stored twice as (f | f << 16) so that
// vector code can spread it over a pixel's lanes.
struct RowSamples {
  const int32_t* first = nullptr;
  const int32_t* second = nullptr;
  const uint32_t* weightPairs = nullptr;
  int width = 0;
};

// The row routines of the scalers; vector variants give the plain bytes.
struct ScaleRoutineSet {
  // out[i] = src[first[i]].
  void (*pickRow)(uint8_t* out, const uint8_t* src, const RowSamples& xs);
  // out[i] = (src[first[i]] (256 - f) + src[second[i]] f) >> 8 per byte.
  void (*blendRow)(uint8_t* out, const uint8_t* src, const RowSamples& xs);
  // out = (top (256 - f) + bottom f) >> 8 per byte, one f for the row.
  void (*lerpRows)(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f, int bytes);
};
const ScaleRoutineSet& scaleRoutines(SimdLevel level);
void pickRowPlain(uint8_t* out, const uint8_t* src, const RowSamples& xs);
void blendRowPlain(uint8_t* out, const uint8_t* src, const RowSamples& xs);
void lerpRowsPlain(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f, int bytes);
void addSse2ScaleRoutines(ScaleRoutineSet& set);
void addAvx2ScaleRoutines(ScaleRoutineSet& set);

// The 8-bit weight of a position given in 1/100 pixel, sharpened or not.
int scaleWeight(int64_t position100, bool sharpen);

// Scales all of `source` into `destination` (width x height pixels, rows `pitch` apart).
void scaleSurface(WorkerPool& pool, SimdLevel level, const LayerSurface& source,
                  uint8_t* destination, int width, int height, size_t pitch,
                  const ScaleOptions& options);

}  // namespace vx
