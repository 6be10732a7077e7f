// The container shared by save files and memory slots: magic "VXSD", version 480, a
// count, a 1024-entry table of record offsets and the block records. A record is the
// block number (u32) followed by the block; a table entry points at the number.
//
// Every function here works on whole byte images: a file is always written as a new
// complete image (see FileReplacer), so appending and rewriting are both "build the
// next image from the old one", and a failure never touches the old file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "save/SaveFailure.h"

namespace vx::save {

inline constexpr uint32_t kFormatVersion = 480;
inline constexpr uint32_t kTableEntries = 1024;
inline constexpr size_t kTableOffset = 16;
inline constexpr size_t kFirstRecordOffset = kTableOffset + 4 * kTableEntries;  // 4112
inline constexpr size_t kBlockHeaderBytes = 12;
inline constexpr int kMaxBlock = 1024;
inline constexpr int kSlotPackageBlock = 1024;
// Memory slots hold blocks 1 ... 1022 only (1023 and 1024 never go into a slot).
inline constexpr int kLastSlotBlock = 1022;
// A memory slot's container is never smaller than this.
inline constexpr size_t kMinimumSlotBytes = 51'200;

// Block kinds (byte 0 of a block).
enum BlockKind : uint8_t { kVariableBlock = 0, kImageBlock = 1, kGroupBlock = 2 };

// The captured blocks that wait for the next SAVE to a file or slot, by number
// 1 ... 1024 (entry 0 unused); an empty buffer is no block.
struct WaitingBlocks {
  std::array<std::vector<uint8_t>, kMaxBlock + 1> blocks;

  bool has(int n) const { return n >= 1 && n <= kMaxBlock && !blocks[n].empty(); }
  bool any() const;
  void clear();
};

// The 12-byte header every block starts with.
struct BlockHeader {
  uint8_t kind = 0;
  uint16_t variable = 0;
  uint32_t sizeA = 0;  // compressed bytes (kinds 0, 1), sub-record bytes (kind 2)
  uint32_t sizeB = 0;  // uncompressed bytes (kinds 0, 1), buffer size (kind 2)
  size_t length() const { return kBlockHeaderBytes + sizeA; }
};
BlockHeader readBlockHeader(std::span<const uint8_t> block);  // block.size() >= 12
void writeBlockHeader(std::span<uint8_t> block, const BlockHeader& header);

// The header and table of a container image.
struct ContainerHeader {
  uint32_t count = 0;
  std::array<uint32_t, kTableEntries> table{};
};
// 108030 for a wrong magic or an image too short for its table, 108040 for another
// version.
SaveFailure readContainerHeader(std::span<const uint8_t> image, ContainerHeader& header);

// The bytes of block n of a container (header and payload), checked against the
// image. Failures: 102110 for a block the table does not hold (the command goes on),
// 108030 for a damaged record (its offset or its length runs past the image).
// `parameterName` is the name of the command's block parameter (for 102110).
struct FoundBlock {
  std::span<const uint8_t> bytes;
  BlockHeader header;
};
SaveFailure findBlock(std::span<const uint8_t> image, int n, std::string_view commandName,
                      std::string_view parameterName, FoundBlock& out);

// A new file's image: every waiting block in number order.
std::vector<uint8_t> newContainer(const WaitingBlocks& waiting, int lastBlock = kMaxBlock);

// The next image of an existing file. Blocks that are not in it yet are appended; when
// some waiting block is already present the records are rewritten in file order, the
// waiting block taking the old one's place. Failures (nothing is built): 108030,
// 108040, the invalid block-number box, or 108030 for a record that runs past the end.
SaveFailure updatedContainer(std::span<const uint8_t> image, const WaitingBlocks& waiting,
                             std::vector<uint8_t>& out);

}  // namespace vx::save
