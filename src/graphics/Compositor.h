// The processor compositor: recomposes a dirty layer set within its dirty rectangle by
// drawing its children back to front into the set's surface (nested sets first
// composing themselves), with the row routines of the chosen processor level.
//
// The draws of one set are collected first and then run together: a small amount of
// work runs inline on the calling thread, a large one goes to the worker pool once,
// cut into bands of rows that each worker takes in turn and runs through every
// collected draw. Every pixel sees the same draws in the same order as drawing one
// layer after the other would give, so the bytes do not depend on the worker count.
//
// Contract: main thread only; one compose at a time. The workers read the tree's
// records only while a compose call waits for them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/BlendTables.h"
#include "graphics/ColourAdjust.h"
#include "graphics/Layer.h"
#include "graphics/RowRoutines.h"
#include "graphics/WorkerPool.h"
#include "messages/Failure.h"

namespace vx {

// Where a draw goes: `width` x `height` pixels from (sourceX, sourceY) of the source
// to (destinationX, destinationY) of the destination.
struct DrawGeometry {
  int sourceX = 0, sourceY = 0;
  int destinationX = 0, destinationY = 0;
  int width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Clips a source of the given size placed at (x, y) against `clip` (a rectangle in the
// destination, itself inside the destination); 64-bit arithmetic.
DrawGeometry clipDraw(int64_t x, int64_t y, int sourceWidth, int sourceHeight,
                      const PixelRect& clip);

namespace resources {
struct MachineSettings;
}

class Compositor {
 public:
  // The tables are built here; the pool starts with `threadCount` workers at `level`.
  // A pool that cannot start leaves the compositor not ready (see start()).
  Compositor(SimdLevel level, int threadCount);
  ~Compositor();

  // The start-up path: the level from the processor probe and the user's switches
  // (words 2 and 3), the worker count from the processors and word 4. The start-up
  // box as the failure when a worker thread cannot start.
  static Result<std::unique_ptr<Compositor>> start(const resources::MachineSettings& settings,
                                                   int processors);
  bool ready() const { return pool_ != nullptr; }

  // Overrides the processor level (tests and the user switches).
  void setSimdLevel(SimdLevel level) { routines_ = &rowRoutines(level); }
  SimdLevel simdLevel() const { return routines_->level; }
  const BlendTables& tables() const { return tables_; }
  WorkerPool& pool() { return *pool_; }
  const WorkerPool& pool() const { return *pool_; }

  // Recomposes the set if it is dirty; false (with the failure) when a draw fails.
  // `frameCounter` tags the adjusted copies of toned layers.
  bool composeSet(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                  Failure* failure = nullptr);
  // Sets recomposed so far (an idle game recomposes none).
  uint64_t setsComposed() const { return setsComposed_; }
  // Recomposes the whole set at once (after a resize).
  bool composeSetNow(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                     Failure* failure = nullptr);

  // Work below this many pixels runs on the calling thread: a pool round trip would
  // cost more than it saves.
  static constexpr int64_t kInlinePixels = 48 * 1024;
  // Moves that limit (tests: 0 sends everything to the pool, a huge value nothing).
  void setInlinePixels(int64_t pixels) { inlinePixels_ = pixels; }

  // One draw of a source surface into a destination surface (also used by blits).
  // `mask` is read at the source position for the masked kinds.
  void draw(DrawKind kind, const RowParams& params, LayerSurface& destination,
            const LayerSurface& source, const LayerSurface* mask, const DrawGeometry& geometry);
  // Clears rows of a rectangle (inclusive, inside the surface) to transparent black.
  void clear(LayerSurface& destination, const PixelRect& rect);

 private:
  struct Batch;
  bool composeRecursive(const ObjectTree& layers, ObjectNode& setNode, const PixelRect* fromParent,
                        int64_t frameCounter, Failure* failure, size_t depth);
  bool drawChild(const ObjectTree& layers, Layer& set, ObjectNode& childNode,
                 const PixelRect& dirty, int64_t frameCounter, Failure* failure, size_t depth);
  Batch& batchAt(size_t depth);
  void queueDraw(Batch& batch, DrawKind kind, const RowParams& params, LayerSurface& destination,
                 const LayerSurface& source, const LayerSurface* mask,
                 const DrawGeometry& geometry);
  void queueClear(Batch& batch, LayerSurface& destination, const PixelRect& rect);
  // Runs what the batch holds and empties it; `inlineOnly` keeps it on this thread.
  void flush(Batch& batch, bool inlineOnly = false);

  BlendTables tables_;
  const RowRoutineSet* routines_;
  std::unique_ptr<WorkerPool> pool_;
  // One batch per nesting depth of sets, kept between frames for their capacity.
  std::vector<std::unique_ptr<Batch>> batches_;
  uint64_t setsComposed_ = 0;
  int64_t inlinePixels_ = kInlinePixels;
};

}  // namespace vx
