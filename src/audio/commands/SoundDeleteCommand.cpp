// SOUND_DELETE: removes a sound, or a group with everything below it; each node is
// unloaded (stopped and released by the sound thread) before it is unlinked.
#include <vector>

#include "app/Engine.h"
#include "audio/SoundSystem.h"
#include "audio/commands/SoundCommandSupport.h"
#include "audio/commands/SoundCommands.h"

namespace vx::script::commands {

namespace {

constexpr auto kSoundDelete = command("SOUND_DELETE");
constexpr int kSoundDeleteSlot = kSoundDelete.slot;
constexpr int kName = kSoundDelete.param("name");

// A group's nodes depth first, each group's children before the group itself.
void childrenFirst(ObjectNode& node, std::vector<ObjectNode*>& out) {
  for (ObjectNode* c = node.firstChild; c; c = c->next) childrenFirst(*c, out);
  out.push_back(&node);
}

}  // namespace

int8_t soundDelete(Engine& e) {
  ArgumentBinder& a = e.script.args;
  if (a.bind(kSoundDeleteSlot) != 0) return -1;
  SoundNodeLookup found;
  if (!findSoundNode(e, a.text(kName), found)) return -1;
  if (!found.node) return 0;
  if (!e.sound) {
    e.trees.sounds.remove(*found.node);
    return 0;
  }
  audio::SoundEngine& sound = e.sound->engine();
  std::vector<ObjectNode*> order;
  {
    auto guard = sound.lock();
    childrenFirst(*found.node, order);
  }
  for (ObjectNode* node : order) {
    sound.postAndWait(node, audio::SoundOp::Unload, 0);
    sound.removeNode(*node);
  }
  return 0;
}

}  // namespace vx::script::commands
