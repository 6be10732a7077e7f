#include "audio/commands/SoundCommandSupport.h"

#include "app/Engine.h"
#include "audio/SoundSystem.h"

namespace vx::script::commands {

namespace {
constexpr int64_t kScriptNodeOrderKey = 1;
}

bool findSoundNode(Engine& e, std::string_view name, SoundNodeLookup& found) {
  ObjectTree& tree = e.trees.sounds;
  ResolvedPath resolved = tree.resolve(name);
  if (resolved.kind < 0) {
    reportFailure(e.messages, resolved.failure, true);
    return false;
  }
  found.path = std::move(resolved.path);
  found.isGroup = resolved.kind == 1;
  if (found.path.empty()) return true;
  if (e.sound) {
    auto guard = e.sound->engine().lock();
    found.node = tree.find(found.path, resolved.kind);
  } else {
    found.node = tree.find(found.path, resolved.kind);
  }
  return true;
}

ObjectNode* createSoundNode(Engine& e, const SoundNodeLookup& found) {
  ObjectTree& tree = e.trees.sounds;
  Failure failure;
  ObjectNode* node = nullptr;
  {
    auto guard = e.sound->engine().lock();
    node = tree.create(found.path, found.isGroup, kScriptNodeOrderKey, &failure);
    if (node) ObjectTree::setRecord(*node, std::make_unique<audio::SoundChannel>());
  }
  if (!node) reportFailure(e.messages, failure, true);
  return node;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = tail[i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace vx::script::commands
