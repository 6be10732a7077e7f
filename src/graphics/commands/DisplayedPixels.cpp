/*
 * Asks currentDisplayPixels for the layer's toned pixels, using the filter rows of the
 * compositor's level; a failure is reported and becomes nullopt.
 */
#include "graphics/commands/DisplayedPixels.h"

#include "app/Engine.h"
#include "graphics/ColourAdjust.h"
#include "graphics/commands/EffectsContext.h"

namespace vx::graphics {

std::optional<const LayerSurface*> displayedPixels(Engine& e, Layer& layer) {
  Result<const LayerSurface*> pixels =
      currentDisplayPixels(layer, effects::filterRows(effectsContext(e).level));
  if (!pixels) {
    reportFailure(e.messages, pixels.failure(), true);
    return std::nullopt;
  }
  return *pixels;
}

}  // namespace vx::graphics
