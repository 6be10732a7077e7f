// LAYER_DRAW's blits of the target onto another layer (selectors 34 ... 39): the
// target placed at (argument 12 or the x the text operation reached, argument 13).
#pragma once

#include <cstdint>

#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

int8_t drawOverOperation(DrawOperands& o);       // 34
int8_t drawOverBakedOperation(DrawOperands& o);  // 35
int8_t crossfadeOperation(DrawOperands& o);      // 36
int8_t blitNothingOperation(DrawOperands& o);    // 37
int8_t keepDifferentOperation(DrawOperands& o);  // 38
int8_t keepEqualOperation(DrawOperands& o);      // 39

}  // namespace vx::graphics
