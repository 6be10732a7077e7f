// Where a LAYER_DRAW result goes: into the second layer when one is given, else into
// the target itself. A result is never written into the surface the operation reads,
// and surfaces are reused so that an effect repeated every frame at one size does not
// allocate. Results arrive in one of two ways:
//  - a result of the rectangle's size (the pixel filters) is written into a surface
//    from `takeResultSurface` (the destination's own one when it already has that size,
//    else the spare left by the last delivery, else a new one) and handed over with
//    `deliverResult`;
//  - a result of a size of its own (resampling, rotation, crop, canvas) goes through
//    `DrawDestination`, which writes into a second layer's existing surface when it
//    fits, or into a new surface that replaces the destination's once it is complete.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Layer.h"
#include "graphics/commands/LayerDrawWalk.h"
#include "graphics/effects/PixelBox.h"

namespace vx::graphics {

// The second layer when given, else the target.
ObjectNode& resultNode(DrawOperands& o);

struct ResultDestination {
  ObjectNode* node;
  Layer* layer;
  bool isTarget;  // no second layer: the target takes the result
};

ResultDestination resultDestination(DrawOperands& operands);

// The rectangle of the operands inside the target's surface; false when it holds no
// pixel (the walk may have left it unclamped for a later selector).
bool rectangleInside(const DrawOperands& operands, const LayerSurface& surface,
                     effects::PixelBox& box);

// A surface of the size to write a result into, or null after the failure has been
// reported (too large, out of memory).
std::unique_ptr<LayerSurface> takeResultSurface(DrawOperands& operands, int width, int height);

// Puts the result into the destination (its old surface becomes the spare), gives the
// destination `hasAlpha` and marks it for redrawing.
void deliverResult(DrawOperands& operands, std::unique_ptr<LayerSurface> result, bool hasAlpha);

// After the target's surface has been changed in place.
void markChangedInPlace(DrawOperands& operands);

// Which existing surfaces may receive a result.
enum class SurfaceReuse {
  Never,
  SameSize,             // a second layer of exactly the result's size
  SameSizeOrShrinking,  // also a smaller result inside a two-texture layer's surface
};

class DrawDestination {
 public:
  // Chooses the destination and its surface; false after a reported failure (too
  // large, out of memory), in which case nothing has changed. `reading` is the
  // surface the operation reads: it is never written to.
  bool prepare(DrawOperands& o, int width, int height, SurfaceReuse reuse,
               const LayerSurface* reading);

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

}  // namespace vx::graphics
