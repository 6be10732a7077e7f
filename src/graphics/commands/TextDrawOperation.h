// LAYER_DRAW's text operation: selector 63 chooses the style slot, selector 64 draws
// argument 11's text at the rectangle's top-left corner with V as the outline value.
#pragma once

#include <cstdint>

#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

int8_t selectTextSlot(DrawOperands& operands);  // selector 63
int8_t drawText(DrawOperands& operands);        // selector 64

}  // namespace vx::graphics
