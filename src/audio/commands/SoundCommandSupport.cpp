/*
 * Finds and creates nodes in the sound tree, taking the sound engine's lock around tree access
 * when a sound system exists, since the sound thread also uses the tree; failures are reported as
 * script errors.
 */
#include "audio/commands/SoundCommandSupport.h"

#include "app/Engine.h"
#include "audio/SoundSystem.h"
#include "objects/NodeLookup.h"

namespace vx::script::commands {

namespace {
// Order key of nodes made by scripts; the keep-alive leaf uses kKeepAliveOrderKey.
constexpr int64_t kScriptNodeOrderKey = 1;
}

bool findSoundNode(Engine& e, std::string_view name, SoundNodeLookup& found) {
  const ObjectTree& tree = e.trees.sounds;
  Result<NodeLookup> lookup = [&] {
    if (!e.sound) return lookUpNode(tree, name);
    auto guard = e.sound->engine().lock();
    return lookUpNode(tree, name);
  }();
  if (!lookup) {
    reportFailure(e.messages, lookup.failure(), true);
    return false;
  }
  found = {std::move(lookup->path), lookup->isSet, lookup->node};
  return true;
}

ObjectNode* createSoundNode(Engine& e, const SoundNodeLookup& found) {
  ObjectTree& tree = e.trees.sounds;
  Failure failure;
  ObjectNode* node = nullptr;
  {
    // Needs e.sound; the node and its channel record are added under one lock, so the sound thread
    // cannot find the node before its channel is attached.
    auto guard = e.sound->engine().lock();
    node = tree.create(found.path, found.isGroup, kScriptNodeOrderKey, &failure);
    if (node) ObjectTree::setRecord(*node, std::make_unique<audio::SoundChannel>());
  }
  if (!node) reportFailure(e.messages, failure, true);
  return node;
}

}  // namespace vx::script::commands
