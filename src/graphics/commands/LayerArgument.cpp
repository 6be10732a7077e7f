/*
 * Turns a command's name and index arguments into a layer node: the two are joined into one path
 * and looked up by layer_commands::findLayer, and a miss is reported with the command's name.
 */
#include "graphics/commands/LayerArgument.h"

#include <optional>

#include "app/Engine.h"
#include "app/MessageNumbers.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "script/CommandTable.h"

namespace vx::graphics {

ObjectNode* findNamedLayer(Engine& engine, int slot, int nameParam, int indexParam) {
  script::ScriptMachine& m = engine.script;
  std::optional<int64_t> index;
  if (m.args.has(indexParam)) index = m.args.value(indexParam);
  layer_commands::FoundLayer found;
  if (!layer_commands::findLayer(engine, layer_commands::nameWithIndex(m.args.text(nameParam), index), found))
    return nullptr;
  // A node without a layer record counts as missing too.
  if (!found.node || !layerOf(found.node)) {
    m.reportError(msg::kLayerMissing, {std::string(script::commandSpec(slot).name), found.path});
    return nullptr;
  }
  return found.node;
}

}  // namespace vx::graphics
