// LAYER_DRAW's pixel filters, fills and alpha ramp: each binds the operands to one
// effect of graphics/effects and delivers the result (DrawDestination.h).
#pragma once

#include <cstdint>

#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

// The trailing number is the LAYER_DRAW selector each function serves; these three come before the
// geometry selectors 40 and 41 of GeometryOperations.h.
int8_t saturationOperation(DrawOperands& operands);      // 31
int8_t toneOperation(DrawOperands& operands);            // 32
int8_t sepiaOperation(DrawOperands& operands);           // 33
// From here the selectors continue after the canvas resize (41) without a gap, up to 62.
int8_t brightnessOperation(DrawOperands& operands);      // 42
int8_t thresholdOperation(DrawOperands& operands);       // 43
int8_t flipOperation(DrawOperands& operands);            // 44
int8_t mirrorOperation(DrawOperands& operands);          // 45
int8_t mosaicOperation(DrawOperands& operands);          // 46
int8_t weightedBlurOperation(DrawOperands& operands);    // 47
int8_t horizontalBlurOperation(DrawOperands& operands);  // 48
int8_t verticalBlurOperation(DrawOperands& operands);    // 49
int8_t boxBlurOperation(DrawOperands& operands);         // 50
// Operands are taken by non-const reference, as by the geometry and move operations, which reach
// the layer and the engine through them.
int8_t shadowOperation(DrawOperands& operands);          // 51
int8_t boxShadowOperation(DrawOperands& operands);       // 52
int8_t shuffleOperation(DrawOperands& operands);         // 53
int8_t horizontalWaveOperation(DrawOperands& operands);  // 54
int8_t verticalWaveOperation(DrawOperands& operands);    // 55
int8_t doubleWaveOperation(DrawOperands& operands);      // 56
int8_t invertOperation(DrawOperands& operands);          // 57
int8_t fillOpaqueOperation(DrawOperands& operands);      // 58
int8_t setAlphaOperation(DrawOperands& operands);        // 59
int8_t fillOperation(DrawOperands& operands);            // 60
int8_t alphaRampOperation(DrawOperands& operands);       // 61
// 62 is the last selector here; 65 ... 70 are the image moves and GPU operations of
// ImageMoveOperations.h.
int8_t swirlOperation(DrawOperands& operands);           // 62

}  // namespace vx::graphics
