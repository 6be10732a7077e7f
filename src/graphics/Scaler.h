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

// Blends two rows byte by byte: (top (256 - f) + bottom f) >> 8.
using LerpRowsRoutine = void (*)(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f,
                                 int bytes);
LerpRowsRoutine lerpRowsRoutine(SimdLevel level);
// The variants for each level, one per file.
void lerpRowsPlain(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f, int bytes);
LerpRowsRoutine lerpRowsSse2();
LerpRowsRoutine lerpRowsAvx2();

// The 8-bit weight of a position given in 1/100 pixel, sharpened or not.
int scaleWeight(int64_t position100, bool sharpen);

// Scales all of `source` into `destination` (width x height pixels, rows `pitch` apart).
void scaleSurface(WorkerPool& pool, SimdLevel level, const LayerSurface& source,
                  uint8_t* destination, int width, int height, size_t pitch,
                  const ScaleOptions& options);

}  // namespace vx
