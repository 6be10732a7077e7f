// Frame packs on layers: attach (and show a frame), free, and the pack query.
#include "app/Engine.h"
#include "graphics/commands/ImageCommands.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/FramePack.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::graphics {

namespace {

// Each of the three commands is looked up in the script command table by name; its slot is what
// bind and findNamedLayer take.
constexpr auto kAttach = script::command("PACK_ATTACH"), kFree = script::command("PACK_FREE"),
               kInfo = script::command("PACK_INFO");
constexpr int kAttachSlot = kAttach.slot, kFreeSlot = kFree.slot, kInfoSlot = kInfo.slot;
// Parameters: the layer (named alike by all three), then the pack file and the frame
// to show; the query's destination and its selectors (frame count, then the three
// header values).
constexpr int kName = kAttach.param("name"), kIndex = kAttach.param("index");
// findNamedLayer gets each command's own slot but the shared kName and kIndex, so the build fails
// unless the layer parameters sit at the same positions in all three commands.
static_assert(kName == kFree.param("name") && kName == kInfo.param("name") &&
              kIndex == kFree.param("index") && kIndex == kInfo.param("index"));
constexpr int kFile = kAttach.param("file"), kFrame = kAttach.param("frame");
constexpr int kResult = kInfo.param("result"), kFrameCount = kInfo.param("frames"),
              kFirstHeaderValue = kInfo.param("header1"), kHeaderValues = 3;

}  // namespace

int8_t packAttach(Engine& e) {
  script::ScriptMachine& m = e.script;
  // bind must succeed before any argument is read; a nonzero result ends the command with -1.
  if (m.args.bind(kAttachSlot) != 0) return -1;
  ObjectNode* node = layer_commands::findNamedLayer(e, kAttachSlot, kName, kIndex);
  if (!node) return -1;
  Layer& layer = *layerOf(node);
  if (m.args.has(kFile)) {
    const std::string name = resources::normaliseDataName(m.args.text(kFile), {});
    resources::ResourceBuffer buffer;
    if (resources::loadResourceFile(e.resources, name, buffer) != 0) return -1;
    // A failed file load returns before this reset and keeps the old pack. A parse failure comes
    // after it and leaves the layer with no pack.
    layer.framePack.reset();
    std::shared_ptr<images::FramePack> pack =
        images::FramePack::parse(std::move(buffer.bytes), name);
    if (!pack) {
      m.reportError(msg::kJpegUnreadable, {name});
      return -1;
    }
    layer.framePack = std::move(pack);
  }
  // The frame may come from a pack attached in an earlier call. Without any pack the frame
  // argument is ignored and the command still returns 0.
  if (m.args.has(kFrame) && layer.framePack) {
    Failure failure;
    if (!images::showFramePackFrame(*node, layer, *layer.framePack, m.args.value(kFrame),
                                    e.images.jpegDecoder(), failure)) {
      reportFailure(e.messages, failure, true);
      return -1;
    }
  }
  return 0;
}

int8_t packFree(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kFreeSlot) != 0) return -1;
  ObjectNode* node = layer_commands::findNamedLayer(e, kFreeSlot, kName, kIndex);
  if (!node) return -1;
  // Resetting an empty shared_ptr does nothing, so freeing a layer with no pack also returns 0.
  layerOf(node)->framePack.reset();
  return 0;
}

int8_t packInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kInfoSlot) != 0) return -1;
  ObjectNode* node = layer_commands::findNamedLayer(e, kInfoSlot, kName, kIndex);
  if (!node) return -1;
  const images::FramePack* pack = layerOf(node)->framePack.get();
  script::VariableReference target = m.args.destination(kResult);
  // Without a pack every query stores 0.
  if (!pack) {
    m.storeNumber(target, 0);
  } else if (m.args.has(kFrameCount)) {
    m.storeNumber(target, pack->frameCount());
  } else {
    for (int k = 0; k < kHeaderValues; ++k)
      if (m.args.has(kFirstHeaderValue + k)) {
        // Stored as the signed 32-bit values the tool writes.
        m.storeNumber(target, static_cast<int32_t>(pack->headerValue(k)));
        break;
      }
  }
  // A store can abort the engine, and that turns into -1.
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::graphics
