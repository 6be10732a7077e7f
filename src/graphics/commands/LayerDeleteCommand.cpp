// LAYER_DELETE: removes a layer, or a set with everything under it. Deleting what
// does not exist is not an error, so scripts may clean up unconditionally.
#include "app/Engine.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/commands/LayerCommands.h"
#include "script/CommandTable.h"

namespace vx::script::commands {

namespace {
constexpr auto kLayerDelete = command("LAYER_DELETE");
constexpr int kName = kLayerDelete.param("name"), kIndex = kLayerDelete.param("index");
}  // namespace

int8_t layerDelete(Engine& e) {
  ArgumentBinder& a = e.script.args;
  if (a.bind(kLayerDelete.slot) != 0) return -1;
  const std::optional<int64_t> index =
      a.has(kIndex) ? std::optional<int64_t>(a.value(kIndex)) : std::nullopt;
  layer_commands::FoundLayer found;
  if (!layer_commands::findLayer(e, layer_commands::nameWithIndex(a.text(kName), index), found))
    return -1;
  if (!found.node || !found.node->record) return 0;
  layer_commands::deleteLayerNode(e, *found.node);
  return 0;
}

}  // namespace vx::script::commands
