/*
 * Helpers the layer commands share: a name and optional index become one path, findLayer resolves
 * it and reports lookup failures, and findNamedLayer, which reads already-bound arguments, adds a
 * missing-layer error. The rest map operator codes, mark nodes for redraw, gather image-loading
 * inputs and delete nodes.
 */
#include "graphics/commands/LayerCommandSupport.h"

#include "app/Engine.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::layer_commands {

// Example: "bg" with index 3 gives "bg.3"; index 0 still appends ".0".
std::string nameWithIndex(std::string_view name, std::optional<int64_t> index) {
  std::string out(name);
  if (index) {
    out += '.';
    out += std::to_string(*index);
  }
  return out;
}

bool findLayer(Engine& engine, std::string_view name, FoundLayer& out) {
  Result<NodeLookup> found = lookUpNode(engine.trees.layers, name);
  if (!found) {
    reportFailure(engine.messages, found.failure(), true);
    return false;
  }
  out = std::move(*found);
  return true;
}

// Null both after a reported lookup failure and when no node or no layer exists; only the latter
// reports kLayerMissing with the command name and path.
ObjectNode* findNamedLayer(Engine& engine, int slot, int nameParam, int indexParam) {
  script::ScriptMachine& m = engine.script;
  std::optional<int64_t> index;
  if (m.args.has(indexParam)) index = m.args.value(indexParam);
  FoundLayer found;
  if (!findLayer(engine, nameWithIndex(m.args.text(nameParam), index), found)) return nullptr;
  if (!found.node || !layerOf(found.node)) {
    m.reportError(msg::kLayerMissing, {std::string(script::commandRow(slot).name), found.path});
    return nullptr;
  }
  return found.node;
}

// Codes above Divide fall back to Set, e.g. 200 sets.
AssignOperator operatorOf(uint8_t code) {
  return code <= static_cast<uint8_t>(AssignOperator::Divide) ? static_cast<AssignOperator>(code)
                                                              : AssignOperator::Set;
}

void markNodeChanged(ObjectNode& node) {
  // A set is drawn into its parent from its whole surface (the parts no child covers
  // included), so besides its contents its whole rectangle is marked.
  if (node.isSet) markSetDirty(node);
  markLayerDirty(node);
}

// The worker pool is passed only once a compositor exists and reports ready; otherwise it is null.
images::ImageLoading imageLoading(Engine& engine) {
  WorkerPool* pool =
      engine.compositor && engine.compositor->ready() ? &engine.compositor->pool() : nullptr;
  return {engine.resources, engine.images, &engine.clock, pool};
}

// The top node is only emptied, removing its last child until none is left.
void deleteLayerNode(Engine& engine, ObjectNode& node) {
  ObjectTree& tree = engine.trees.layers;
  markLayerDirty(node);
  if (&node == &tree.top()) {
    while (ObjectNode* child = node.lastChild) tree.remove(*child);
    markSetWholeDirty(node);
    return;
  }
  // Windows and the capture layer drop their references through the tree's observers.
  tree.remove(node);
}

}  // namespace vx::layer_commands
