// The three layer commands scripts use: LAYER creates a layer or set and changes its
// properties, LAYER_DELETE removes a layer or a set with everything under it, and
// LAYER_INFO reads one property into a script variable. The handler table binds
// them to slots 1, 3 and 4.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script::commands {

int8_t layerCommand(Engine& e);  // slot 1, LayerCommand.cpp
int8_t layerDelete(Engine& e);   // slot 3, LayerDeleteCommand.cpp
int8_t layerInfo(Engine& e);     // slot 4, LayerInfoCommand.cpp

}  // namespace vx::script::commands
