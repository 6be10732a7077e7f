// The three layer commands scripts use: LAYER creates a layer or set and changes its
// properties, LAYER_DELETE removes a layer or a set with everything under it, and
// LAYER_INFO reads one property into a script variable.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script::commands {

int8_t layerCommand(Engine& e);  // LayerCommand.cpp
int8_t layerDelete(Engine& e);   // LayerDeleteCommand.cpp
int8_t layerInfo(Engine& e);     // LayerInfoCommand.cpp

}  // namespace vx::script::commands
