// Fuzzes the save reader on a save file or memory-slot image: every block the table
// names is read back by its kind (into variables, a layer picture, the memory slots),
// and the image is taken as an old file to rewrite. Any input ends in restored data
// or a failure, never a crash, a read outside the image or a huge allocation.
#include <cstdlib>

#include "save/LayerImageBlock.h"
#include "save/MemorySlots.h"
#include "save/SaveContainer.h"
#include "save/VariableBlocks.h"

namespace {

using namespace vx;

// A small table with each kind as a scalar and as an array; the targets are picked
// from the block number so every shape is met.
script::VariableTable fuzzVariables() {
  script::VariableTable table;
  table.create(1006);
  const struct {
    uint8_t kind;
    int dims;
    int32_t size;
  } shapes[] = {{script::kKindInteger, 1, 1}, {script::kKindInteger, 2, 3},
                {script::kKindReal, 1, 4},    {script::kKindString, 1, 1},
                {script::kKindString, 1, 3},  {script::kKindReal, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    script::Variable& v = *table.find(1000 + i);
    v.dimensionCount = static_cast<int8_t>(shapes[i].dims);
    for (int d = 0; d < shapes[i].dims; ++d) v.dimensions[d] = shapes[i].size;
    v.group = static_cast<uint8_t>(i % 4 + 1);
    script::VariableTable::allocate(v, shapes[i].kind, {});
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  save::ContainerHeader header;
  if (save::readContainerHeader(image, header)) return 0;
  script::VariableTable table = fuzzVariables();
  save::PlainSaveVariables vars(table);
  save::MemorySlots slots;
  int tried = 0;
  for (int n = 1; n <= save::kMaxBlock && tried < 8; ++n) {
    if (header.table[n - 1] == 0) continue;
    ++tried;
    save::FoundBlock block;
    if (save::findBlock(image, n, "LOAD", "block", block)) continue;
    if (block.bytes.size() != block.header.length()) std::abort();
    if (n == save::kSlotPackageBlock) {
      save::unpackSlots(block, slots);
      continue;
    }
    const save::VariableTarget target{1000 + n % 6, n % 2 == 0, n % 5};
    switch (block.header.kind) {
      case save::kVariableBlock:
        save::restoreVariableBlock(vars, block, target, {});
        break;
      case save::kGroupBlock:
        save::restoreGroupBlock(vars, block, {});
        break;
      case save::kImageBlock: {
        save::StoredImage picture;
        if (!save::readLayerImage(block, picture) && !picture.pixels.empty() &&
            picture.pixels.size() != static_cast<size_t>(picture.width * 4 * picture.height))
          std::abort();
        break;
      }
      default:
        break;
    }
  }
  save::WaitingBlocks waiting;
  waiting.blocks[1].assign(save::kBlockHeaderBytes, 0);
  std::vector<uint8_t> next;
  save::updatedContainer(image, waiting, next);
  return 0;
}
