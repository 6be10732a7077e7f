// The container layout byte by byte, the rewrite walk over damaged files, the
// memory-slot package and restoring variable data with every stored size checked.
#include <gtest/gtest.h>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "resources/codecs/BlockCompressor.h"
#include "save/MemorySlots.h"
#include "save/SaveContainer.h"
#include "save/VariableBlocks.h"

namespace vx::save {
namespace {

// A block of `length` bytes whose header says kind 0 with `length - 12` data bytes.
std::vector<uint8_t> blockOf(size_t length, uint8_t fill) {
  std::vector<uint8_t> block(length, fill);
  writeBlockHeader(block, {kVariableBlock, 0, static_cast<uint32_t>(length - 12), 0});
  return block;
}

TEST(SaveContainer, NewFileLayoutFieldByField) {
  WaitingBlocks waiting;
  waiting.blocks[2] = blockOf(14, 0xAA);
  waiting.blocks[1] = blockOf(12, 0xBB);
  const std::vector<uint8_t> image = newContainer(waiting);
  ByteReader r(image);
  EXPECT_EQ(r.text(4), "VXSD");        // magic
  EXPECT_EQ(r.u32(), 480u);            // version
  EXPECT_EQ(r.u32(), 2u);              // blocks stored
  EXPECT_EQ(r.u32(), 1024u);           // table entries
  EXPECT_EQ(r.u32(), 4112u);           // block 1: the first record, in number order
  EXPECT_EQ(r.u32(), 4112u + 4 + 12);  // block 2 after block 1's number and 12 bytes
  r.seek(4112);
  EXPECT_EQ(r.u32(), 1u);  // record: block number, then the block
  r.seek(4112 + 16);
  EXPECT_EQ(r.u32(), 2u);
  EXPECT_EQ(image.size(), 4112u + 16 + 18);
}

TEST(SaveContainer, RewriteWalkRefusesABadBlockNumberAndLeavesTheWaitingBlocks) {
  WaitingBlocks first;
  first.blocks[1] = blockOf(12, 1);
  std::vector<uint8_t> image = newContainer(first);
  image[4112] = 0x00;  // block number 0
  WaitingBlocks waiting;
  waiting.blocks[1] = blockOf(12, 2);
  std::vector<uint8_t> out;
  const SaveFailure f = updatedContainer(image, waiting, out);
  EXPECT_EQ(f.kind, SaveFailure::Kind::Box);
  EXPECT_NE(f.boxText.find("DNO = 0"), std::string::npos);
  EXPECT_TRUE(waiting.has(1));
}

TEST(SaveContainer, DamagedRecordsAndTablesAreNotSaveFiles) {
  WaitingBlocks blocks;
  blocks.blocks[1] = blockOf(40, 3);
  const std::vector<uint8_t> good = newContainer(blocks);
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    int message;
  };
  std::vector<uint8_t> cut = good;
  cut.resize(good.size() - 5);  // the record runs past the end
  std::vector<uint8_t> farOffset = good;
  farOffset[16] = 0xFF, farOffset[17] = 0xFF, farOffset[18] = 0xFF;  // table entry past the end
  std::vector<uint8_t> shortTable(good.begin(), good.begin() + 100);
  const Case cases[] = {{"cut record", cut, messages::kNotSaveFile},
                        {"offset past the end", farOffset, messages::kNotSaveFile},
                        {"short table", shortTable, messages::kNotSaveFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoundBlock found;
    const SaveFailure f = findBlock(c.image, 1, "LOAD", "block", found);
    EXPECT_EQ(f.number, c.message);
  }
  std::vector<uint8_t> out;
  WaitingBlocks waiting;
  waiting.blocks[1] = blockOf(12, 9);
  EXPECT_EQ(updatedContainer(cut, waiting, out).number, messages::kNotSaveFile);
}

TEST(SaveContainer, SlotPackageRoundTripsFilledAndEmptySlots) {
  MemorySlots slots;
  WaitingBlocks waiting;
  waiting.blocks[3] = blockOf(100, 7);
  writeSlot(slots, 0, waiting);
  writeSlot(slots, 250, waiting);
  std::vector<uint8_t> package;
  ASSERT_FALSE(packSlots(slots, package));
  const BlockHeader h = readBlockHeader(package);
  EXPECT_EQ(h.length(), package.size());
  EXPECT_EQ(h.sizeB, 2 * slots.slots[0].size() + 500 * 8);  // used lengths + 8 per slot

  MemorySlots restored;
  restored.slots[1] = {1, 2, 3};  // emptied by the package
  ASSERT_FALSE(unpackSlots({package, h}, restored));
  EXPECT_EQ(restored.slots[0], slots.slots[0]);
  EXPECT_EQ(restored.slots[250], slots.slots[250]);
  EXPECT_TRUE(restored.slots[1].empty());

  // A damaged slot stops the restore; slots before it keep their new contents.
  std::vector<uint8_t> damaged = package;
  damaged[12 + 8 + 10] ^= 0xFF;  // inside slot 0's stream (after its 8-byte entry)
  MemorySlots partial;
  const SaveFailure f = unpackSlots({damaged, h}, partial);
  EXPECT_EQ(f.kind, SaveFailure::Kind::Box);
  EXPECT_EQ(f.result, 0);
}

// Serialised data for one string element whose stored length is `length`.
std::vector<uint8_t> storedText(uint32_t length) {
  ByteWriter w;
  w.u32(3);           // kind: string
  w.u32(0);           // dimension count 0: one element
  w.u32(length + 4);  // data size
  w.u32(length);      // the text's length, then its bytes
  w.zeros(length);
  return w.take();
}

TEST(SaveVariableData, StoredSizesAreCheckedBeforeUse) {
  script::VariableTable table;
  table.create(1001);
  table.find(1000)->dimensionCount = 1;
  table.find(1000)->dimensions[0] = 1;
  ASSERT_EQ(script::VariableTable::allocate(*table.find(1000), script::kKindString, {}),
            script::AllocationResult::Ok);
  PlainSaveVariables vars(table);
  RestoreNames names;
  names.filePath = "save\\x.sd";
  const VariableTarget element{1000, false, 0};

  EXPECT_FALSE(restoreVariableData(vars, storedText(4096), element, names));
  const SaveFailure tooLong = restoreVariableData(vars, storedText(4097), element, names);
  EXPECT_EQ(tooLong.kind, SaveFailure::Kind::Box);
  EXPECT_NE(tooLong.boxText.find("save\\x.sd"), std::string::npos);

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int message;
  };
  ByteWriter huge;
  huge.u32(3), huge.u32(0), huge.u32(40'000'001);
  ByteWriter badKind;
  badKind.u32(7), badKind.u32(0), badKind.u32(0);
  ByteWriter badCount;
  badCount.u32(3), badCount.u32(9);
  ByteWriter beyond;  // data size larger than what follows
  beyond.u32(3), beyond.u32(0), beyond.u32(100), beyond.u32(1);
  const Case cases[] = {{"data over 40,000,000 bytes", huge.take(), messages::kDataTooLarge},
                        {"kind 7", badKind.take(), messages::kInternal},
                        {"9 dimensions", badCount.take(), messages::kInternal},
                        {"data past the end", beyond.take(), messages::kDataTooLarge},
                        {"nothing at all", {}, messages::kInternal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(restoreVariableData(vars, c.data, element, names).number, c.message);
  }
}

}  // namespace
}  // namespace vx::save
