// The records in which the compiler hands its files over: written by vxtool, walked
// by the player. A block that does not add up is refused with message 901050.
#include <gtest/gtest.h>

#include "base/ByteWriter.h"
#include "devtools/CompilerLinkBlock.h"
#include "messages/MessageNumbers.h"

namespace vx::devtools {
namespace {

using resources::NamedBytes;

// Records are read back in the order written, including one with no data.
TEST(CompilerLinkBlock, RecordsWrittenByTheCompilerReadBackInOrder) {
  const std::vector<NamedBytes> files = {
      {"vxbin\\vxc.vbn", {1, 2, 3}}, {"vxtitle.txt", {}}, {"vxbin\\vxt00000.vbn", {0, 0, 9}}};
  std::vector<uint8_t> block = link::writeRecords(files);
  // The block is zero-filled beyond the records.
  block.resize(block.size() + 40, 0);
  // A count of 3 stops after the third record, so the zero padding is never read.
  auto read = link::readRecords(block, 3);
  ASSERT_TRUE(read.ok()) << read.failure().message;
  ASSERT_EQ(read->size(), 3u);
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ((*read)[i].name, files[i].name);
    EXPECT_EQ((*read)[i].bytes, files[i].bytes);
  }
  // A count of 0 reads nothing and succeeds even though the block holds records.
  EXPECT_TRUE(link::readRecords(block, 0).ok());
}

// One record, field by field.
std::vector<uint8_t> record(uint32_t nameLength, std::string_view name, uint32_t dataLength,
                            std::vector<uint8_t> data) {
  // Fields are written as given, so the lengths can disagree with the bytes that follow.
  ByteWriter out;
  out.u32(nameLength);
  out.bytes(name.data(), name.size());
  out.u32(dataLength);
  out.bytes(data.data(), data.size());
  return out.take();
}

TEST(CompilerLinkBlock, DamagedBlocksAreRefusedWithTheirMessage) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    uint32_t count;
  };
  // Name lengths include the terminating NUL, as "a\0" has length 2. The two cut-short cases end
  // inside a length field.
  const std::vector<Case> cases = {
      {"more records announced than the block holds", record(2, "a\0"sv, 1, {7}), 2},
      {"a count beyond every game", std::vector<uint8_t>(64, 0), link::kMaxFiles + 1},
      {"a name length of zero", record(0, "", 0, {}), 1},
      {"a name running past the end", record(200, "ab\0"sv, 0, {}), 1},
      {"a name without its NUL", record(2, "ab", 0, {}), 1},
      {"a NUL inside the name", record(3, "a\0\0"sv, 0, {}), 1},
      {"a NUL alone as the name", record(1, "\0"sv, 0, {}), 1},
      {"data running past the end", record(2, "a\0"sv, 100, {1, 2, 3}), 1},
      {"a data length cut short", {2, 0, 0, 0, 'a', 0, 5, 0}, 1},
      {"a name length cut short", {2, 0}, 1},
      {"an empty block", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = link::readRecords(c.block, c.count);
    ASSERT_FALSE(read.ok());
    // Every kind of damage maps to the one message, with a single argument.
    EXPECT_EQ(read.failure().message, msg::kCompilerDataDamaged);
    EXPECT_EQ(read.failure().args.size(), 1u);
  }
}

TEST(CompilerLinkBlock, AZeroSizeStandsForSixteenBytes) {
  // announcedDataBytes returns the size unchanged unless it is 0, which reads as 16.
  EXPECT_EQ(link::announcedDataBytes(0), 16u);
  EXPECT_EQ(link::announcedDataBytes(17), 17u);
}

}  // namespace
}  // namespace vx::devtools
