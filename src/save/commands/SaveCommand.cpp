// SAVE: captures a variable, a group of variables or a layer's picture into a waiting
// block, and writes the waiting blocks into a save file or a memory slot; SAVE_CLEAR
// drops the waiting blocks.
#include <algorithm>

#include "app/Engine.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "resources/SaveFolder.h"
#include "save/LayerImageBlock.h"
#include "save/SaveFiles.h"
#include "save/commands/SaveCommandSupport.h"
#include "save/commands/SaveCommands.h"
#include "script/CommandTable.h"

namespace vx::save_commands {

namespace {

// The group switches: integer groups 1-4, real groups 1-4, string groups 1-4, in a row.
constexpr int kFirstGroupSwitch = kSave.param("int_group1"),
              kLastGroupSwitch = kSave.param("string_group4");
static_assert(kLastGroupSwitch - kFirstGroupSwitch == 11 &&
              kSave.param("real_group1") == kFirstGroupSwitch + 4);

struct GroupChoice {
  uint8_t kind = 0;  // 0: no switch given
  uint8_t group = 0;
};

// Only one (group, kind) pair is captured: the highest group among the switches given
// and the highest kind among them, even when no single switch names that pair.
GroupChoice chosenGroup(const script::ArgumentBinder& args) {
  GroupChoice c;
  for (int p = kFirstGroupSwitch; p <= kLastGroupSwitch; ++p) {
    if (!args.has(p)) continue;
    c.kind = std::max<uint8_t>(c.kind, static_cast<uint8_t>((p - kFirstGroupSwitch) / 4 + 1));
    c.group = std::max<uint8_t>(c.group, static_cast<uint8_t>((p - kFirstGroupSwitch) % 4 + 1));
  }
  return c;
}

save::SaveFailure capture(Engine& e, ObjectNode* layerNode, std::vector<uint8_t>& block) {
  script::ArgumentBinder& a = e.script.args;
  MachineVariables vars(e.script);
  const GroupChoice group = chosenGroup(a);
  if (group.kind != 0) {
    // A group and a layer name two different blocks; capturing either would hide
    // what the script meant.
    if (layerNode) return save::SaveFailure::box(save::texts::kGroupWithLayer);
    return save::captureGroup(vars, group.kind, group.group, block);
  }
  if (layerNode) {
    // The block holds the picture as shown, toned as it stands now even before the
    // layer's first frame made its toned copy.
    const std::optional<const LayerSurface*> displayed =
        graphics::displayedPixels(e, *layerOf(layerNode));
    if (!displayed) return save::SaveFailure::reported();
    const LayerSurface* surface = *displayed;
    if (!surface) return save::SaveFailure::message(save::messages::kInternal);
    const platform::PictureView picture{surface->data(), surface->width(), surface->height(),
                                        static_cast<int>(surface->pitch())};
    return save::captureLayerImage(picture, block);
  }
  const script::VariableReference ref = a.destination(kVariable);
  return save::captureVariable(vars, {ref.variable, ref.whole, ref.element}, block);
}

}  // namespace

int8_t saveCommand(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  save::SaveState& state = e.saves;
  ObjectNode* layerNode = nullptr;
  if (!bindWithLayer(e, kSaveSlot, layerNode)) return -1;
  std::string fileName;
  std::filesystem::path path;
  if (a.has(kFile))
    if (save::SaveFailure f = saveFilePath(e, kSaveSlot, fileName, path))
      return reportFailure(e, f);

  if (a.has(kSlot) && a.value(kSlot) == kPackSlots) {
    std::vector<uint8_t>& package = state.waiting.blocks[save::kSlotPackageBlock];
    return reportFailure(e, save::packSlots(state.slots, package));
  }

  if (a.has(kBlock)) {
    const int64_t d = a.value(kBlock);
    if (state.waiting.has(static_cast<int>(d)))
      return reportFailure(e, save::SaveFailure::message(save::messages::kBlockWaiting,
                                                         {commandName(e, kSaveSlot),
                                                          parameterName(e, kSaveSlot, kBlock), d}));
    std::vector<uint8_t> block;
    if (save::SaveFailure f = capture(e, layerNode, block)) return reportFailure(e, f);
    state.waiting.blocks[d] = std::move(block);
  }

  if (!a.has(kFile) && !a.has(kSlot)) return 0;
  if (a.has(kSlot)) {
    int s = 0;
    if (!slotNumber(e, kSaveSlot, s)) return -1;
    save::writeSlot(state.slots, s, state.waiting);
  } else {
    const save::WriteNames names{
        commandName(e, kSaveSlot), std::string(a.text(kFile)),
        [&e](int error) { return std::string(e.script.commands.fileErrorText(error)); }};
    resources::makeSaveFolderFor(e.resources, *state.files, path);  // errors show in the write
    if (save::SaveFailure f = save::writeSaveFile(*state.files, path, state.waiting, names))
      return reportFailure(e, f);
  }
  state.waiting.clear();
  return 0;
}

int8_t saveClear(Engine& e) {
  if (e.script.args.bind(kSaveClearSlot) != 0) return -1;
  e.saves.waiting.clear();
  return 0;
}

}  // namespace vx::save_commands
