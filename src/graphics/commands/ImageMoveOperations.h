// LAYER_DRAW's operations that move or exchange whole images between the target and
// the second layer (selectors 65 ... 68), and the two GPU operations (69, 70).
#pragma once

#include <cstdint>

#include "graphics/commands/LayerDrawWalk.h"

namespace vx::graphics {

int8_t moveWithPropertiesOperation(DrawOperands& o);     // 65
int8_t moveImageOperation(DrawOperands& o);              // 66
int8_t swapImagesOperation(DrawOperands& o);             // 67
int8_t swapKeepingPropertiesOperation(DrawOperands& o);  // 68
// 69 and 70 work on the GPU renderer's textures. This player composes on the
// processor only, so while no GPU renderer runs they do nothing and succeed.
int8_t gpuOperation(DrawOperands& o);

}  // namespace vx::graphics
