// LAYER_DRAW (slot 2), the image command: one target layer, up to three more layers
// it creates when missing, and one operation chosen by the first selector of its walk
// (LayerDrawWalk.h). The text operation is the one that lets the walk go on.
#pragma once

#include <cstdint>
#include <string>

namespace vx {
class Engine;
}

namespace vx::graphics {

inline constexpr int kLayerDrawSlot = 2;

int8_t layerDraw(Engine& e);

// "<command name>" and "<argument name>" of LAYER_DRAW as messages show them.
std::string layerDrawName(Engine& e);
std::string layerDrawArgumentName(Engine& e, int argument);

}  // namespace vx::graphics
