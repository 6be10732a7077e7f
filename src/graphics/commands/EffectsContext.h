// What the pixel operations of LAYER_DRAW borrow from the compositor: its processor
// level, its lookup tables and its worker pool.
#pragma once

#include "graphics/BlendTables.h"
#include "graphics/CpuFeatures.h"
#include "graphics/WorkerPool.h"

namespace vx {
class Engine;
}

namespace vx::graphics {

struct EffectsContext {
  SimdLevel level;
  const BlendTables& tables;
  WorkerPool& pool;
};

// The engine's compositor's level, tables and workers. An engine run without a
// compositor (a bare test harness) gets a plain one-worker compositor made here.
EffectsContext effectsContext(Engine& e);

}  // namespace vx::graphics
