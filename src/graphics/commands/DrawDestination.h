// Where a LAYER_DRAW result of a new size goes: the second layer when one is given,
// else the target. The result is written into the destination's existing surface
// when that surface fits (so effects repeated every frame do not allocate), otherwise
// into a new surface that replaces the destination's once the result is complete.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Layer.h"
#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

// Which existing surfaces may receive a result.
enum class SurfaceReuse {
  Never,
  SameSize,            // a second layer of exactly the result's size
  SameSizeOrShrinking, // also a smaller result inside a two-texture layer's surface
};

class DrawDestination {
 public:
  // Chooses the destination and its surface; false after a reported failure (too
  // large, out of memory), in which case nothing has changed. `reading` is the
  // surface the operation reads: it is never written to.
  bool prepare(DrawOperands& o, int width, int height, SurfaceReuse reuse, const LayerSurface* reading);

  LayerSurface& surface() { return fresh_ ? *fresh_ : *layer_->source; }
  ObjectNode& node() { return *node_; }
  Layer& layer() { return *layer_; }

  // Puts the result in place: the new surface replaces the old one, or the layer
  // takes the result's size; the layer takes `hasAlpha` and is marked dirty.
  void commit(bool hasAlpha);

 private:
  ObjectNode* node_ = nullptr;
  Layer* layer_ = nullptr;
  std::unique_ptr<LayerSurface> fresh_;
  int width_ = 0, height_ = 0;
};

// The second layer when given, else the target.
ObjectNode& resultNode(DrawOperands& o);

}  // namespace vx::graphics
