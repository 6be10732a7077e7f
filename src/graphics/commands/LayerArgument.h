// Finding the layer a command names by its name and index parameters.
#pragma once

#include <string>

namespace vx {
class Engine;
struct ObjectNode;
}  // namespace vx

namespace vx::graphics {

// The layer node named by the bound arguments `nameParam` (the path) and `indexParam`
// (when given, appended as "." and the decimal number), resolved in the layer tree
// against its current directory. A path with a space reports 100242, a missing layer
// 101250 (the command's name and the path); both return null after the message.
ObjectNode* findNamedLayer(Engine& engine, int slot, int nameParam, int indexParam);

}  // namespace vx::graphics
