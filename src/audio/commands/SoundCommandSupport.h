// What the three sound commands share: resolving a sound name against the sound
// tree's current directory and making new nodes with their channel record.
#pragma once

#include <string>
#include <string_view>

#include "objects/ObjectTree.h"

namespace vx {
class Engine;
}

namespace vx::script::commands {

struct SoundNodeLookup {
  std::string path;
  bool isGroup = false;
  ObjectNode* node = nullptr;  // null when there is none yet
};

// Resolves and finds (under the sound lock); false after a reported path error.
bool findSoundNode(Engine& e, std::string_view name, SoundNodeLookup& found);
// Creates the node with order key 1 and a default channel; null after a report.
ObjectNode* createSoundNode(Engine& e, const SoundNodeLookup& found);

}  // namespace vx::script::commands
