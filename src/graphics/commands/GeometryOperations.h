// LAYER_DRAW's operations that give a layer a new geometry: resampling to a new size
// (selectors 24 ... 28), rotation (29, 30), cropping to the visible content (40) and
// the canvas resize (41).
#pragma once

#include <cstdint>

#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

int8_t resampleNearestOperation(DrawOperands& o);       // 24
int8_t resampleBilinearOperation(DrawOperands& o);      // 25
int8_t resampleBicubicOperation(DrawOperands& o);       // 26
int8_t resampleSupersampledOperation(DrawOperands& o);  // 27
int8_t resampleLanczosOperation(DrawOperands& o);       // 28
int8_t rotateOperation(DrawOperands& o);                // 29
int8_t rotatePreciseOperation(DrawOperands& o);         // 30
int8_t cropOperation(DrawOperands& o);                  // 40
int8_t canvasOperation(DrawOperands& o);                // 41

}  // namespace vx::graphics
