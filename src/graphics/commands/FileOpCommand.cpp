// FILE_OP's picture side: saving a layer's picture, and preloading a resource into a
// memory bank. The command itself (with its folder, copy, delete and run operations)
// is the system commands' FILE_OP, which calls these with the arguments bound.
#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/ImageCommands.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/ImageSaver.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::graphics {

namespace {

constexpr auto kFileOp = script::command("FILE_OP");
constexpr int kSlot = kFileOp.slot;
constexpr int kPath = kFileOp.param("path"), kQuality = kFileOp.param("quality"),
              kLayer = kFileOp.param("layer"), kLayerIndex = kFileOp.param("layer_index"),
              kPreloadBank = kFileOp.param("preload_bank");
// The format switches, checked in this order; the last one equal to 1 wins.
struct FormatSwitch {
  int parameter;
  images::SaveFormat format;
};
constexpr FormatSwitch kFormatSwitches[] = {
    {kFileOp.param("as_bmp"), images::SaveFormat::Bmp},
    {kFileOp.param("as_png"), images::SaveFormat::Png},
    {kFileOp.param("as_jpg"), images::SaveFormat::Jpeg},
    {kFileOp.param("as_webp"), images::SaveFormat::WebP},
};

images::SaveFormat chosenFormat(const script::ArgumentBinder& args) {
  images::SaveFormat format = images::SaveFormat::Png;
  for (const auto& s : kFormatSwitches)
    if (args.value(s.parameter) == 1) format = s.format;
  return format;
}

// Copies the resource into the bank (0 ... 3), replacing an entry of the same name;
// an empty name empties the bank. Lookups never read the banks: they only keep data
// in memory. Returns false after a (fatal) lookup message.
bool preload(Engine& e, std::string_view path, int64_t bank) {
  if (bank < 0 || bank >= static_cast<int64_t>(e.resources.preload.size())) return true;
  resources::PreloadGroup& group = e.resources.preload[static_cast<size_t>(bank)];
  if (path.empty()) {
    group.remove(0, group.entries.size());
    return true;
  }
  const std::string name = resources::normaliseDataName(path, {});
  resources::LookupRecord record;
  int found = resources::locateResource(e.resources, name, record, true);
  if (found <= 0) {
    e.messages.report(found == 0 ? msg::kFileNotFound : msg::kPackOpenFailed, true, {name});
    return false;
  }
  resources::PreloadEntry entry;
  entry.name = name;
  entry.kind = record.kind;
  resources::ResourceBuffer buffer;
  if (resources::readResource(e.resources, record, name, buffer) != 0) return false;
  entry.bytes = std::move(buffer.bytes);
  for (size_t i = 0; i < group.entries.size(); ++i)
    if (sjis::equalsIgnoreCase(group.entries[i].name, name)) {
      group.replace(i, std::move(entry));
      return true;
    }
  group.insert(group.entries.size(), std::move(entry));  // a full bank refuses it
  return true;
}

}  // namespace

int8_t fileOpSaveLayer(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.has(kLayer)) {
    ObjectNode* node = layer_commands::findNamedLayer(e, kSlot, kLayer, kLayerIndex);
    if (!node) return -1;
    std::optional<int64_t> quality;
    if (m.args.has(kQuality)) quality = m.args.value(kQuality);
    // The picture saved is the one shown, toned as it stands now even before the
    // layer's first frame made its toned copy.
    Layer& layer = *layerOf(node);
    const std::optional<const LayerSurface*> pixels = displayedPixels(e, layer);
    if (!pixels) return -1;
    // A failed save shows its box and the script goes on.
    images::saveLayerImage(e.resources, *pixels, layer.hasAlpha, m.args.text(kPath),
                           chosenFormat(m.args), quality);
  }
  return m.engineAborted() ? -1 : 0;
}

int8_t fileOpPreload(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.has(kPreloadBank) && !preload(e, m.args.text(kPath), m.args.value(kPreloadBank)))
    return -1;
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::graphics
