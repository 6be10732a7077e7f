/*
 * Resolves a script's name against the tree's current directory, then finds the node at that path,
 * returning the resolution failure unchanged.
 */
#include "objects/NodeLookup.h"

#include <utility>

namespace vx {

Result<NodeLookup> lookUpNode(const ObjectTree& tree, std::string_view name) {
  ResolvedPath resolved = tree.resolve(name);
  if (resolved.kind < 0) return std::move(resolved.failure);
  NodeLookup found;
  found.path = std::move(resolved.path);
  found.isSet = resolved.kind == 1;
  if (!found.path.empty()) found.node = tree.find(found.path, resolved.kind);
  return found;
}

}  // namespace vx
