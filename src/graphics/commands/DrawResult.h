// Where a LAYER_DRAW result goes: into the second layer when one is given, else into
// the target itself. Results are written into a surface that is never the source, and
// surfaces are reused so that an effect repeated every frame at one size does not
// allocate: the destination's own surface when it already has the result's size,
// else the spare left by the last delivery.
#pragma once

#include <memory>

#include "graphics/Layer.h"
#include "graphics/commands/LayerDrawWalk.h"
#include "graphics/effects/PixelBox.h"

namespace vx::graphics {

struct ResultDestination {
  ObjectNode* node;
  Layer* layer;
  bool isTarget;  // no second layer: the target takes the result
};

ResultDestination resultDestination(DrawOperands& operands);

// The rectangle of the operands inside the target's surface; false when it holds no
// pixel (the walk may have left it unclamped for a later selector).
bool rectangleInside(const DrawOperands& operands, const LayerSurface& surface, effects::PixelBox& box);

// A surface of the size to write a result into, or null after the failure has been
// reported (too large, out of memory).
std::unique_ptr<LayerSurface> takeResultSurface(DrawOperands& operands, int width, int height);

// Puts the result into the destination (its old surface becomes the spare), gives the
// destination `hasAlpha` and marks it for redrawing.
void deliverResult(DrawOperands& operands, std::unique_ptr<LayerSurface> result, bool hasAlpha);

// After the target's surface has been changed in place.
void markChangedInPlace(DrawOperands& operands);

}  // namespace vx::graphics
