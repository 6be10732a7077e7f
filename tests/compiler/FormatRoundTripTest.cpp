// Encoders and decoders of the compiled files, side by side: each record survives a
// round trip, hand-made bytes decode as laid out, and damaged data is refused.
#include <gtest/gtest.h>

#include "script/format/CommandTableFile.h"
#include "script/format/ConfigFile.h"
#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"
#include "script/format/VariableFile.h"

namespace vx::script::format {
namespace {

// The four key bytes are the 32-bit checksum split high byte first.
TEST(ScriptKey, IsTheCrcOfTheTitleCodeMostSignificantByteFirst) {
  // CRC-32 of "123456789" is 0xCBF43926.
  EXPECT_EQ(scriptKeyFromTitleCode("123456789"), (ScriptKey{0xCB, 0xF4, 0x39, 0x26}));
}

TEST(ScriptFile, SectionsAreScrambledFromKeyByteZeroEach) {
  ScriptFile s;
  s.instructions = {{53, 1, 0}};
  s.arguments = {{0, 0, 1, 0, 3, 0}};
  s.expressions = {'B', 1, 0, 7, 0};  // one element plus two odd bytes
  s.lines = {12};
  ScriptKey key{0x10, 0x20, 0x30, 0x40};
  auto bytes = encodeScript(s, key);
  // The header is 32 bytes, then the sections follow in order: one 4-byte instruction, one 12-byte
  // argument, 5 expression bytes and one 4-byte line, 57 bytes in all.
  ASSERT_EQ(bytes.size(), 32u + 4 + 12 + 5 + 4);
  // Header: NI = 1, then the four section lengths.
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[12], 4);
  EXPECT_EQ(bytes[16], 12);
  EXPECT_EQ(bytes[20], 5);
  EXPECT_EQ(bytes[24], 4);
  // Each section is XORed with the key from key byte 0, cycling every four bytes; instructions
  // start at 32.
  EXPECT_EQ(bytes[32], 53 ^ 0x10);     // command code
  // Arguments start at 36, so their third byte takes key byte 2.
  EXPECT_EQ(bytes[36 + 2], 1 ^ 0x30);  // evaluation kind of the argument
  // Expressions start at 36 + 12 = 48.
  EXPECT_EQ(bytes[48], 'B' ^ 0x10);    // expression section restarts the key
  EXPECT_EQ(bytes[48 + 4], 0 ^ 0x10);  // fifth byte wraps to key byte 0
  // Lines start at 48 + 5 = 53, which is not a multiple of four, so the key follows the section
  // and not the file offset.
  EXPECT_EQ(bytes[53], 12 ^ 0x10);     // line section restarts at key byte 0 too
  ScriptFile back;
  ASSERT_TRUE(decodeScript(bytes, key, back).ok());
  EXPECT_EQ(back.instructions[0].slot, 53);
  EXPECT_EQ(back.arguments[0].length, 3u);
  EXPECT_EQ(back.expressions, s.expressions);
  EXPECT_EQ(back.lines[0], 12);
  // validateScript checks what decoding does not, such as the argument ranges tested below.
  EXPECT_TRUE(validateScript(back).ok());
}

TEST(ScriptFile, DamagedDataIsRefusedWithAReason) {
  ScriptFile s;
  s.instructions = {{53, 1, 0}};
  s.arguments = {{0, 0, 1, 0, 3, 0}};
  s.expressions = {'B', 1, 0};
  s.lines = {1};
  ScriptKey key{};
  auto good = encodeScript(s, key);
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  // Offset 8 is the instruction count and offsets 16 and 20 are the argument and expression
  // lengths. Offset 27 is the top byte of the line length, so 0x80 makes it negative. Offset 33
  // lies inside the first instruction record.
  const Case cases[] = {{"instruction count", 8, 9},
                        {"argument length", 16, 24},
                        {"expression length", 20, 200},
                        {"negative length", 27, 0x80},
                        {"argument count", 33, 2}};
  for (const auto& c : cases) {
    auto bad = good;
    bad[c.offset] = c.value;
    ScriptFile out;
    EXPECT_FALSE(decodeScript(bad, key, out).ok()) << c.what;
  }
  ScriptFile out;
  // Twenty bytes cut the 32-byte header short.
  EXPECT_FALSE(decodeScript(std::span(good).first(20), key, out).ok());
  // An argument pointing past the expressions passes decoding but not validation.
  s.arguments[0].offset = 2;
  ASSERT_TRUE(decodeScript(encodeScript(s, key), key, out).ok());
  EXPECT_FALSE(validateScript(out).ok());
}

TEST(ValueCounts, PackIntoTheWordLayout) {
  struct Case {
    ValueCounts counts;
    uint16_t word;
  };
  // Integers sit in bits 3-7 and strings in bits 9-13. Reals split as reals / 4 in bits 0-2 and
  // reals % 4 in bits 14-15. So {2, 0, 1} gives 2 << 3 | 1 << 9 = 0x0210, and {16, 16, 16} gives
  // 0x80 | 0x2000 | 4 = 0x2084.
  const Case cases[] = {{{2, 0, 1}, 0x0210},  // integers in bits 3-7, strings in 9-13
                        {{0, 1, 0}, 0x4000},  // one real: bits 14-15
                        {{0, 5, 0}, 0x4001},  // five reals: 1 * 4 + 1
                        {{16, 16, 16}, 0x2084}};
  for (const auto& c : cases) {
    EXPECT_EQ(packValueCounts(c.counts), c.word);
    auto back = unpackValueCounts(c.word);
    EXPECT_EQ(back.integers, c.counts.integers);
    EXPECT_EQ(back.reals, c.counts.reals);
    EXPECT_EQ(back.strings, c.counts.strings);
  }
}

TEST(CommandTableFile, RoundTripsTheSourceTable) {
  auto file = commandTableFileFromTable();
  auto bytes = encodeCommandTable(file);
  CommandTableFile back;
  ASSERT_TRUE(decodeCommandTable(bytes, back).ok());
  ASSERT_EQ(back.commands.size(), 121u);
  EXPECT_EQ(back.commands[104].name, "WAIT");
  EXPECT_EQ(back.commands[104].params[1].name, "ms");
  EXPECT_EQ(back.commands[0].params.size(), 0u);
  EXPECT_EQ(back.errorTexts[36], "Resource deadlock avoided");
  EXPECT_EQ(back.keyTable, file.keyTable);
  bytes[8] = 0xFF;  // command count far beyond the data
  EXPECT_FALSE(decodeCommandTable(bytes, back).ok());
}

TEST(ConfigFile, FieldsSitAtTheirOffsets) {
  GameConfigFile c;
  c.width = 800;
  c.height = 600;
  c.debugMode = 1;
  c.title = "ab";
  auto bytes = encodeGameConfig(c);
  // There are 78 fixed bytes plus the 2 title bytes, and the width is two bytes, low byte first,
  // at offset 16.
  ASSERT_EQ(bytes.size(), 78u + 2);
  EXPECT_EQ(bytes[16] | bytes[17] << 8, 800);
  EXPECT_EQ(bytes[28], 1);  // .png first
  EXPECT_EQ(bytes[44], 1);  // debug mode
  EXPECT_EQ(bytes[76], 2);  // title length
  GameConfigFile back;
  ASSERT_TRUE(decodeGameConfig(bytes, back).ok());
  EXPECT_EQ(back.title, "ab");
  // A title length of 9 claims more bytes than the 2 present.
  bytes[76] = 9;
  EXPECT_FALSE(decodeGameConfig(bytes, back).ok());
}

TEST(ScriptListFile, RejectsNumbersNotBelowTheCount) {
  // Each entry holds a number, a name and a value; the numbers must stay below the entry count.
  ScriptListFile list{{{0, "main.vxs", 0}, {1, "sub.vxs", 7}}};
  auto bytes = encodeScriptList(list);
  ScriptListFile back;
  ASSERT_TRUE(decodeScriptList(bytes, back).ok());
  EXPECT_EQ(back.entries[1].name, "sub.vxs");
  EXPECT_EQ(back.entries[1].value, 7);
  bytes[12] = 2;  // first entry's number = S
  EXPECT_FALSE(decodeScriptList(bytes, back).ok());
}

// There is one definition per scope and kind, covering dimensions, the initial integer, the owner
// script, the initial real and the initial string bytes.
TEST(VariableFile, RoundTripsEveryKind) {
  VariableFile file;
  file.definitions.push_back(
      {VariableScope::Global, 2, 0, 1000, VariableKind::Integer, {3, 4}, -5, 0, {}});
  file.definitions.push_back(
      {VariableScope::PerScript, 1, 3, 1001, VariableKind::Real, {1}, 0, 2.5, {}});
  file.definitions.push_back({VariableScope::Persistent,
                              4,
                              0,
                              1002,
                              VariableKind::String,
                              {2},
                              0,
                              0,
                              {'M', 2, 0, '"', '"'}});
  auto bytes = encodeVariables(file);
  VariableFile back;
  ASSERT_TRUE(decodeVariables(bytes, back).ok());
  ASSERT_EQ(back.definitions.size(), 3u);
  EXPECT_EQ(back.definitions[0].dimensions, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(back.definitions[0].initialInteger, -5);
  EXPECT_EQ(back.definitions[1].ownerScript, 3);
  EXPECT_EQ(back.definitions[1].initialReal, 2.5);
  EXPECT_EQ(back.definitions[2].initialString.size(), 5u);
  // The decoder refuses nine dimensions, while the two above passed.
  bytes[10 + 7] = 9;  // nine dimensions
  EXPECT_FALSE(decodeVariables(bytes, back).ok());
}

TEST(LabelFile, BucketsLeadToEveryLabel) {
  std::vector<LabelRecord> labels;
  // The 300 labels are named L0 to L299, and label i points at instruction i.
  for (int i = 0; i < 300; ++i) labels.push_back({"L" + std::to_string(i), 0, i, 1, 0, 0});
  auto file = buildLabelFile(labels);
  auto bytes = encodeLabels(file);
  LabelFile back;
  ASSERT_TRUE(decodeLabels(bytes, back).ok());
  for (int i = 0; i < 300; ++i) {
    int index = findLabel(back, "L" + std::to_string(i));
    ASSERT_GE(index, 0);
    EXPECT_EQ(back.labels[size_t(index)].instruction, i);
  }
  EXPECT_EQ(findLabel(back, "missing"), -1);
  // Decoded labels come back ordered by non-decreasing hash.
  for (size_t i = 1; i < back.labels.size(); ++i)
    EXPECT_LE(back.labels[i - 1].hash, back.labels[i].hash);
}

}  // namespace
}  // namespace vx::script::format
