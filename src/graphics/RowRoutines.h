// The per-row pixel routines of the four draw kinds, as tables chosen once by
// processor level. The plain C++ set is the reference; the SSE2 and AVX2 sets
// replace the routines that gain from vectors and must give exactly its bytes.
//
// Contract: routines are pure functions of their arguments (safe on worker threads);
// rows may start at any address; lengths are in pixels and may be odd or zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/BlendTables.h"
#include "graphics/CpuFeatures.h"

namespace vx {

// The draw kinds (also the worker job codes of the draws).
enum class DrawKind : int {
  Opaque = 101,         // every byte of the source
  OpaqueMasked = 102,   // through a mask layer
  PerPixelAlpha = 103,  // weighted by the source alpha byte
  PerPixelAlphaMasked = 104,
};

struct RowParams {
  const BlendTables* tables = nullptr;
  int mode = 0;                        // blend mode 0 ... 18
  int alpha = 256;                     // layer alpha 0 ... 256
  const int32_t* maskTable = nullptr;  // 256 weights for the masked kinds
};

using RowRoutine = void (*)(const RowParams& params, uint8_t* destination, const uint8_t* source,
                            const uint8_t* mask, int pixels);

// Index 1 of the two-entry rows is for layer alpha 256, index 0 for alpha below 256.
struct RowRoutineSet {
  SimdLevel level = SimdLevel::Plain;
  std::array<std::array<RowRoutine, 2>, kBlendModeCount> opaque{};
  std::array<RowRoutine, kBlendModeCount> opaqueMasked{};
  std::array<std::array<RowRoutine, 2>, kBlendModeCount> perPixelAlpha{};
  std::array<RowRoutine, kBlendModeCount> perPixelAlphaMasked{};

  RowRoutine routine(DrawKind kind, int mode, int alpha) const {
    const int full = alpha >= 256 ? 1 : 0;
    switch (kind) {
      case DrawKind::Opaque:
        return opaque[mode][full];
      case DrawKind::OpaqueMasked:
        return opaqueMasked[mode];
      case DrawKind::PerPixelAlpha:
        return perPixelAlpha[mode][full];
      case DrawKind::PerPixelAlphaMasked:
        return perPixelAlphaMasked[mode];
    }
    return nullptr;
  }
};

// The set for a level, built once. On a processor without the level its set holds the
// routines of the level below (use chooseSimdLevel to pick what actually runs).
const RowRoutineSet& rowRoutines(SimdLevel level);

// The reference set, which the vector sets also use for the few pixels at the end of
// a row and for the modes they leave to table lookups.
const RowRoutineSet& plainRowRoutines();

// Builders of the sets, one per file so each file can be compiled for its level.
RowRoutineSet makePlainRowRoutines();
void addSse2RowRoutines(RowRoutineSet& set);
void addAvx2RowRoutines(RowRoutineSet& set);

}  // namespace vx
