// Resampling a window of a layer's pixels to a new size with one of five filters.
// Every filter writes a result of `width` x `height` pixels into the top-left corner
// of `out` (which may be larger: a layer that keeps a bigger surface for shrinking
// results), with the rows `out.pitch()` apart. Pixels whose source position falls
// outside the source surface are cleared to 0 (transparent black).
//
// Contract: `source` and `out` are different surfaces; `out` is at least
// width x height. Only the supersampled filter uses the workers; it returns when they
// are done.
#pragma once

#include <cstdint>

#include "graphics/CpuFeatures.h"
#include "graphics/LayerSurface.h"
#include "graphics/WorkerPool.h"

namespace vx::effects {

// The source window in 1/100 pixel, inclusive corners; not clamped to the source.
struct SourceWindow {
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct ResultSize {
  int width = 0;
  int height = 0;
};

// Nearest neighbour over the window in whole pixels (x0 / 100 ... x1 / 100).
void resampleNearest(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                     ResultSize size);
// Bilinear with positions in 1/100 pixel and 8-bit weights, through the scaler's row
// routines of the given level.
void resampleBilinear(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                      ResultSize size, SimdLevel level);
// Bicubic (the cubic with a = -1) over the window in whole pixels, 8.8 positions.
void resampleBicubic(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                     ResultSize size, SimdLevel level);
// Two-by-two supersampled bilinear, the rows split among the workers.
// `resultWidth100` and `resultHeight100` are the result size in 1/100 pixel, which
// sets the step between samples.
void resampleSupersampled(WorkerPool& pool, const LayerSurface& source, const SourceWindow& window,
                          LayerSurface& out, ResultSize size, int64_t resultWidth100,
                          int64_t resultHeight100);
// Lanczos-2 of the whole source surface, rows first, then columns, through the
// Lanczos row routines of the given level.
void resampleLanczos2(const LayerSurface& source, LayerSurface& out, ResultSize size,
                      SimdLevel level);

// The bicubic kernel table: K[l] for t = l / 256, l = 0 ... 512 (for the tests).
const int32_t* bicubicKernel();

}  // namespace vx::effects
