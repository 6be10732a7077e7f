// What the commands of every tree (layers, sounds, ...) do with a script's name:
// resolve it against the tree's current directory, then find the node of that path.
#pragma once

#include <string>
#include <string_view>

#include "messages/Failure.h"
#include "objects/ObjectTree.h"

namespace vx {

struct NodeLookup {
  std::string path;            // the full path, without a trailing "/"
  bool isSet = false;          // the name ended in "/"
  ObjectNode* node = nullptr;  // none when nothing has that path (yet)
};

// The failure of a name that cannot be resolved (a space in a component, ...).
Result<NodeLookup> lookUpNode(const ObjectTree& tree, std::string_view name);

}  // namespace vx
