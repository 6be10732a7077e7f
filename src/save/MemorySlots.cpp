/*
 * Moves memory slots to and from the package block. writeSlot stores a fresh container image of
 * blocks 1 ... 1022 in one slot, packSlots compresses the slots in index order behind a block
 * header, and unpackSlots reads the entries back in the same order.
 */
#include "save/MemorySlots.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "save/BlockCodecs.h"

namespace vx::save {

// s must be 0 ... 499; the array index is not checked here.
void writeSlot(MemorySlots& slots, int s, const WaitingBlocks& waiting) {
  std::vector<uint8_t> image = newContainer(waiting, kLastSlotBlock);
  // The used length is the end of the last record; the capacity floor only matters
  // for how much the buffer keeps in reserve.
  image.reserve(std::max(image.size(), kMinimumSlotBytes));
  slots.slots[s] = std::move(image);
}

SaveFailure packSlots(const MemorySlots& slots, std::vector<uint8_t>& block) {
  block.assign(kBlockHeaderBytes, 0);
  BlockHeader h;
  h.kind = 0;
  uint64_t usedSum = 0;
  SaveFailure failure;
  for (const auto& slot : slots.slots) {
    const size_t entry = block.size();
    // Eight placeholder bytes for the used and compressed lengths, filled in little-endian once
    // the compressed length is known.
    block.resize(entry + 8);
    uint32_t compressed = 0;
    // An empty slot is not compressed and gets the entry 0, 0; on failure the placeholder is
    // dropped, and the header still records the slots packed so far.
    if (!slot.empty() && !compressAppend(kSlotPackageCodec, slot, block)) {
      block.resize(entry);
      failure = SaveFailure::box(texts::kCompressionError, 0);
      break;
    }
    compressed = static_cast<uint32_t>(block.size() - entry - 8);
    const uint32_t used = static_cast<uint32_t>(slot.size());
    for (int i = 0; i < 4; ++i) {
      block[entry + i] = static_cast<uint8_t>(used >> (8 * i));
      block[entry + 4 + i] = static_cast<uint8_t>(compressed >> (8 * i));
    }
    // With all 500 slots empty this comes to 500 × 8 = 4000.
    usedSum += used + 8;
  }
  h.sizeA = static_cast<uint32_t>(block.size() - kBlockHeaderBytes);
  h.sizeB = static_cast<uint32_t>(usedSum);
  writeBlockHeader(block, h);
  return failure;
}

SaveFailure unpackSlots(const FoundBlock& block, MemorySlots& slots) {
  ByteReader r(block.bytes.subspan(kBlockHeaderBytes));
  for (auto& slot : slots.slots) {
    const uint32_t used = r.u32();
    const uint32_t compressed = r.u32();
    if (!r.ok()) return SaveFailure::box(texts::kPackageLoadError, 0);
    if (used == 0) {
      slot.clear();
      // An empty slot's compressed bytes are skipped, so a nonzero count there still keeps the
      // reader in step with the next entry.
      r.skip(compressed);
      continue;
    }
    const auto bytes = r.bytes(compressed);
    std::vector<uint8_t> image;
    if (!r.ok() || !uncompressExact(kSlotPackageCodec.codec, bytes, used, image))
      return SaveFailure::box(texts::kPackageLoadError, 0);
    slot = std::move(image);
  }
  return {};
}

}  // namespace vx::save
