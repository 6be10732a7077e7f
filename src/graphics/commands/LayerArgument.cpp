#include "graphics/commands/LayerArgument.h"

#include "app/Engine.h"
#include "app/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::graphics {

ObjectNode* findNamedLayer(Engine& engine, int slot, int nameParam, int indexParam) {
  script::ScriptMachine& m = engine.script;
  std::string name(m.args.text(nameParam));
  if (m.args.has(indexParam)) name += "." + std::to_string(m.args.value(indexParam));
  ResolvedPath resolved = engine.trees.layers.resolve(name);
  if (resolved.kind < 0) {
    reportFailure(engine.messages, resolved.failure, true);
    return nullptr;
  }
  ObjectNode* node = engine.trees.layers.find(resolved.path, resolved.kind);
  if (!node || !layerOf(node)) {
    m.reportError(msg::kLayerMissing, {std::string(script::commandSpec(slot).name), resolved.path});
    return nullptr;
  }
  return node;
}

}  // namespace vx::graphics
