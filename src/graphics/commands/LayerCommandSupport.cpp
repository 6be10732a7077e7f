#include "graphics/commands/LayerCommandSupport.h"

#include "app/Engine.h"

namespace vx::layer_commands {

std::string nameWithIndex(std::string_view name, std::optional<int64_t> index) {
  std::string out(name);
  if (index) {
    out += '.';
    out += std::to_string(*index);
  }
  return out;
}

bool findLayer(Engine& engine, std::string_view name, FoundLayer& out) {
  ObjectTree& tree = engine.trees.layers;
  ResolvedPath resolved = tree.resolve(name);
  if (resolved.kind < 0) {
    reportFailure(engine.messages, resolved.failure, true);
    return false;
  }
  out.path = std::move(resolved.path);
  out.isSet = resolved.kind == 1;
  out.node = out.path.empty() ? nullptr : tree.find(out.path, resolved.kind);
  return true;
}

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

namespace {

template <class F>
void forSubtree(ObjectNode& node, F&& visit) {
  visit(node);
  for (ObjectNode* c = node.firstChild; c; c = c->next) forSubtree(*c, visit);
}

// Drops every reference the engine keeps to nodes of the subtree before it goes.
void forgetSubtree(Engine& engine, ObjectNode& top) {
  forSubtree(top, [&](ObjectNode& n) {
    for (int i = 0; i < GameWindows::kCount; ++i)
      if (engine.windows[i].displaySet == &n) engine.windows[i].displaySet = nullptr;
    if (engine.trees.captureLayer == &n) engine.trees.captureLayer = nullptr;
    if (Layer* layer = layerOf(&n); layer && layer->shownByWindow) {
      // A shared record stays marked while a window still shows another of its nodes.
      bool stillShown = false;
      for (int i = 0; i < GameWindows::kCount; ++i)
        if (layerOf(engine.windows[i].displaySet) == layer) stillShown = true;
      layer->shownByWindow = stillShown;
    }
  });
}

}  // namespace

void deleteLayerNode(Engine& engine, ObjectNode& node) {
  ObjectTree& tree = engine.trees.layers;
  markLayerDirty(node);
  if (&node == &tree.top()) {
    while (ObjectNode* child = node.lastChild) {
      forgetSubtree(engine, *child);
      tree.remove(*child);
    }
    markSetWholeDirty(node);
    return;
  }
  forgetSubtree(engine, node);
  tree.remove(node);
}

}  // namespace vx::layer_commands
