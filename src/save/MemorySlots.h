// The 500 memory slots (quick saves held in memory) and their package: all slots
// compressed one by one into block 1024, so they can be written into a file with the
// other blocks and brought back from it.
//
// Package: byte 0, byte 1, u16 0, u32 bytes of the slot entries, u32 the sum over all
// slots of (used length + 8); then per slot 0 ... 499: u32 used length, u32
// compressed length, and the compressed bytes when the used length is not 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "save/SaveContainer.h"
#include "save/SaveFailure.h"

namespace vx::save {

inline constexpr int kMemorySlots = 500;

// A slot holds a container image (the same layout as a save file). A slot that was
// never written, or was restored empty, holds nothing and has no blocks.
struct MemorySlots {
  std::array<std::vector<uint8_t>, kMemorySlots> slots;
  static bool valid(int64_t s) { return s >= 0 && s < kMemorySlots; }
};

// Writes the waiting blocks 1 ... 1022 into slot s as a fresh container.
void writeSlot(MemorySlots& slots, int s, const WaitingBlocks& waiting);

// Builds the package block. On a compression failure the box ("圧縮エラー.", the
// command goes on) and the package is left as far as it got.
SaveFailure packSlots(const MemorySlots& slots, std::vector<uint8_t>& block);
// Restores every slot from a package block. A slot that does not decompress stops the
// restore with "Load Error." (the command goes on); slots before it keep their new
// contents.
SaveFailure unpackSlots(const FoundBlock& block, MemorySlots& slots);

}  // namespace vx::save
