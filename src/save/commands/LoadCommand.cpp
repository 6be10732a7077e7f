// LOAD: reads one block back from a save file or a memory slot: into a variable or
// element, into the variables its group sub-records name, into a layer (which is
// made anew from the stored picture), or — block 1024 of a file — into the memory
// slots.
#include <cstring>

#include "app/Engine.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "messages/MessageNumbers.h"
#include "save/LayerImageBlock.h"
#include "save/SaveFiles.h"
#include "save/commands/SaveCommandSupport.h"
#include "save/commands/SaveCommands.h"

namespace vx::save_commands {

namespace {

// The dimension commands of integers, reals and strings, which 102120 names.
constexpr int kDimSlots[3] = {50, 25, 92};

save::RestoreNames restoreNames(Engine& e, std::string filePath) {
  save::RestoreNames names;
  names.commandName = commandName(e, kLoadSlot);
  for (int k = 0; k < 3; ++k) names.dimCommands[k] = commandName(e, kDimSlots[k]);
  names.filePath = std::move(filePath);
  return names;
}

// The node's full path in its tree ("W0/a/b").
std::string pathOf(const ObjectNode& node) {
  std::string path = node.name;
  for (const ObjectNode* p = node.parent; p && p->parent; p = p->parent)
    path = p->name + "/" + path;
  return path;
}

int8_t reportGraphics(Engine& e, const Failure& failure) {
  // The size box's 100010 goes out without the script location; the others with it.
  vx::reportFailure(e.messages, failure, failure.message != save::messages::kOutOfMemory, true);
  return -1;
}

// Replaces the layer by a new leaf at the same path holding the stored picture; no
// other stored property is applied, except that the layer has alpha when the stored
// pixels do: a picture saved with transparent parts must not come back as a box of
// the grey that transparent pixels hold.
int8_t replaceLayer(Engine& e, ObjectNode& node, const save::FoundBlock& block) {
  save::StoredImage image;
  if (save::SaveFailure f = save::readLayerImage(block, image)) return reportFailure(e, f);
  ObjectTree& tree = e.trees.layers;
  if (&node == &tree.top())  // the screen set lives as long as the engine
    return reportFailure(e,
                         save::SaveFailure::message(msg::kPathIsSet, {commandName(e, kLoadSlot)}));
  if (image.width <= LayerSurface::kMaxWidth && image.pixels.empty())
    return reportFailure(e, save::SaveFailure::message(save::messages::kBadImageRecord));

  const std::string path = pathOf(node);
  layer_commands::deleteLayerNode(e, node);
  Failure failure;
  ObjectNode* fresh = tree.create(path, false, 1, &failure);
  if (!fresh) return reportGraphics(e, failure);
  Layer& layer = makeLayerRecord(*fresh);
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  layer.width = layer.nominalWidth = width;
  layer.height = layer.nominalHeight = height;
  // A picture too wide leaves the layer without pixels (after the size box).
  if (!layer.allocateSurface(width, height, path, &failure)) return reportGraphics(e, failure);
  std::memcpy(layer.source->data(), image.pixels.data(), image.pixels.size());
  layer.hasAlpha = image.hasAlpha();
  layer_commands::markNodeChanged(*fresh);
  return 0;
}

}  // namespace

int8_t loadCommand(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  save::SaveState& state = e.saves;
  ObjectNode* layerNode = nullptr;
  if (!bindWithLayer(e, kLoadSlot, layerNode)) return -1;

  std::vector<uint8_t> fileBytes;
  std::span<const uint8_t> image;
  std::string filePath;
  const bool fromSlot = a.has(kSlot);
  if (fromSlot) {
    int s = 0;
    if (!slotNumber(e, kLoadSlot, s)) return -1;
    image = state.slots.slots[s];  // a slot never written holds no block (102110 below)
  } else {
    std::string fileName;
    std::filesystem::path native;
    if (save::SaveFailure f = saveFilePath(e, kLoadSlot, fileName, native))
      return reportFailure(e, f);
    auto bytes = save::readSaveFile(native);
    if (!bytes)
      return reportFailure(
          e, save::SaveFailure::message(
                 save::messages::kFileNotFound,
                 {commandName(e, kLoadSlot), parameterName(e, kLoadSlot, kFile), fileName}));
    fileBytes = std::move(*bytes);
    image = fileBytes;
    filePath = e.process.saveDirectory + fileName;
  }

  const int n = static_cast<int>(a.value(kBlock));
  save::FoundBlock block;
  if (image.empty())
    return reportFailure(e,
                         save::SaveFailure::message(
                             save::messages::kBlockAbsent,
                             {commandName(e, kLoadSlot), parameterName(e, kLoadSlot, kBlock)}, 0));
  if (save::SaveFailure f = save::findBlock(image, n, commandName(e, kLoadSlot),
                                            parameterName(e, kLoadSlot, kBlock), block))
    return reportFailure(e, f);

  if (!fromSlot && n == save::kSlotPackageBlock)
    return reportFailure(e, save::unpackSlots(block, state.slots));

  MachineVariables vars(e.script);
  const save::RestoreNames names = restoreNames(e, filePath);
  switch (block.header.kind) {
    case save::kGroupBlock:
      if (save::SaveFailure f = save::restoreGroupBlock(vars, block, names))
        return reportFailure(e, f);
      return 1;  // the restored variables are seen from the next pass on
    case save::kImageBlock:
      if (!layerNode)
        return reportFailure(e, save::SaveFailure::message(save::messages::kImageWithoutLayer));
      return replaceLayer(e, *layerNode, block);
    case save::kVariableBlock: {
      if (layerNode)
        return reportFailure(e, save::SaveFailure::message(save::messages::kVariableIntoLayer));
      const script::VariableReference ref = a.destination(kVariable);
      return reportFailure(e, save::restoreVariableBlock(
                                  vars, block, {ref.variable, ref.whole, ref.element}, names));
    }
    default:
      return reportFailure(e, save::SaveFailure::message(save::messages::kInternal));
  }
}

}  // namespace vx::save_commands
