// What the layer commands share: naming a layer from a name and an optional index,
// resolving it in the layer tree with the tree's messages, the assignment operators,
// marking a changed node for redraw, and deleting a node together with everything
// that still points at it (window display sets, the capture layer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/BoundedOperators.h"
#include "graphics/Layer.h"
#include "graphics/images/ImageLoader.h"
#include "objects/NodeLookup.h"

namespace vx {
class Engine;
}

namespace vx::layer_commands {

// "name", or "name.index" when an index is given.
std::string nameWithIndex(std::string_view name, std::optional<int64_t> index);

// A layer's full path in the layer tree, whether it names a set, and its node (none
// when the layer does not exist).
using FoundLayer = NodeLookup;

// Resolves a script's layer name against the tree's current directory and looks it
// up. False after a reported (fatal) message, e.g. a space in the path.
bool findLayer(Engine& engine, std::string_view name, FoundLayer& out);

// The existing layer named by a command's bound name and index parameters, for the
// commands that only act on a layer: 101250 (the command's name and the path) when it
// is missing. Null after any reported message.
ObjectNode* findNamedLayer(Engine& engine, int slot, int nameParam, int indexParam);

// The binder's operator code (0 set ... 4 divide) as an operator; unknown codes set.
AssignOperator operatorOf(uint8_t code);

// Marks what a change of the node needs redrawn: its rectangle in every ancestor,
// and for a set also its visible contents.
void markNodeChanged(ObjectNode& node);

// What loading a picture needs, taken from the engine: its store, image state and
// clock, and the compositor's workers once they run.
images::ImageLoading imageLoading(Engine& engine);

// Deletes a layer node (a set with everything under it) after marking its area for
// redraw. Windows that display a deleted set afterwards display nothing, and a
// deleted capture layer ends the capture. The tree's top node ("W0") is only
// emptied: the main window and the screen set live as long as the engine.
void deleteLayerNode(Engine& engine, ObjectNode& node);

}  // namespace vx::layer_commands
