#include <gtest/gtest.h>

#include <algorithm>

#include "base/ByteWriter.h"
#include "base/ShiftJis.h"
#include "messages/MessageCatalogue.h"
#include "messages/MessageFormat.h"

namespace vx {
namespace {

std::string cp932(const char* utf8) {
  return *sjis::fromUtf8(utf8);
}

// A catalogue file: 8 header bytes, count, 4 bytes, then number + NUL-terminated text.
std::vector<uint8_t> catalogueFile(std::initializer_list<std::pair<int, std::string>> entries,
                                   int count = -1) {
  ByteWriter w;
  w.text("VXE00001");
  w.i32(count >= 0 ? count : static_cast<int>(entries.size()));
  w.u32(0);
  for (const auto& [number, text] : entries) {
    w.i32(number);
    w.cString(text);
  }
  return w.take();
}

TEST(MessageCatalogue, BuiltInTextsWorkBeforeLoadingAndWinOverTheFile) {
  MessageCatalogue catalogue;
  EXPECT_EQ(catalogue.text(104060), cp932("[%s]ファイルが\n存在しません。"));
  ASSERT_TRUE(catalogue.load(
      catalogueFile({{104060, "replaced?"}, {200000, "first"}, {200000, "second"}})));
  EXPECT_EQ(catalogue.text(104060), cp932("[%s]ファイルが\n存在しません。"));
  EXPECT_EQ(catalogue.text(200000), "first");  // the first of two equal numbers wins
  EXPECT_EQ(catalogue.text(123456),
            cp932("[内部エラー]"
                  "\n\nエラー文字列の指定ミスです。\nシステム開発者までお問い合わせください。"));
  EXPECT_EQ(catalogue.text(MessageCatalogue::kLicenceNotice).substr(0, 2), cp932("■"));
}

TEST(MessageCatalogue, DamagedFilesAreRefusedAndKeepTheEntries) {
  MessageCatalogue catalogue;
  ASSERT_TRUE(catalogue.load(catalogueFile({{300000, "kept"}})));
  auto truncated = catalogueFile({{300001, "cut"}});
  truncated.pop_back();  // the NUL of the last text is missing
  const std::vector<std::vector<uint8_t>> damaged = {
      {},                            // empty
      catalogueFile({}, 257),        // more than 256 entries
      catalogueFile({{1, "a"}}, 2),  // a count larger than the entries
      truncated,
  };
  for (const auto& file : damaged) EXPECT_FALSE(catalogue.load(file));
  EXPECT_EQ(catalogue.text(300000), "kept");
}

TEST(MessageCatalogue, TheWrittenFileIsTheLayoutTheReaderTakes) {
  const std::vector<CatalogueEntry> entries = {{104060, "x"}, {900050, ""}, {200000, "two words"}};
  const auto bytes = encodeCatalogue(entries);
  // Past the eight header bytes the writer's file is the layout written out by hand.
  const auto byHand = catalogueFile({{104060, "x"}, {900050, ""}, {200000, "two words"}});
  ASSERT_EQ(bytes.size(), byHand.size());
  EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), byHand.begin() + 8));

  const auto back = decodeCatalogue(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((*back)[i].number, entries[i].number);
    EXPECT_EQ((*back)[i].text, entries[i].text);
  }
  MessageCatalogue catalogue;
  ASSERT_TRUE(catalogue.load(bytes));
  EXPECT_EQ(catalogue.text(200000), "two words");
}

TEST(MessageCatalogue, HoldsAtMost256Entries) {
  std::vector<CatalogueEntry> entries(kMaxCatalogueEntries, CatalogueEntry{300000, "t"});
  EXPECT_TRUE(decodeCatalogue(encodeCatalogue(entries)));
  entries.push_back({300001, "one too many"});
  EXPECT_FALSE(decodeCatalogue(encodeCatalogue(entries)));
}

struct FormatCase {
  const char* format;
  std::vector<MessageArg> args;
  std::string expected;
};

TEST(MessageFormat, MatchesConversionsToTheArgumentsGiven) {
  const FormatCase cases[] = {
      {"[%s] line %d", {std::string("a.txt"), int64_t{120}}, "[a.txt] line 120"},
      {"%05d|%-4s|%x|%%", {int64_t{42}, std::string("ab"), int64_t{255}}, "00042|ab  |ff|%"},
      {"%s and %s", {std::string("one")}, "one and "},  // missing text prints nothing
      {"%d", {}, "0"},
      {"%s", {int64_t{-7}}, "-7"},  // a number for %s prints as decimal
      {"%d", {std::string("text")}, "text"},
      {"%.2s", {std::string("abc")}, "ab"},
      {"100%", {}, "100%"},  // a lone % at the end stays
      {"%q", {int64_t{1}}, "%q"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatMessage(c.format, c.args), c.expected) << c.format;
}

TEST(MessageFormat, DoubleByteTrailBytesAreNotConversions) {
  // 0x81 0x25 is a double-byte character whose trail byte is '%'.
  std::string format =
      "\x81\x25"
      "d%d";
  MessageArg args[] = {int64_t{5}};
  EXPECT_EQ(formatMessage(format, args),
            "\x81\x25"
            "d5");
}

TEST(MessageFormat, CutsToTheBufferWithoutSplittingACharacter) {
  std::string longText(1030, 'x');
  MessageArg args[] = {longText};
  EXPECT_EQ(formatMessage("%s", args).size(), 1023u);
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "\x82\xA0";  // "あ" x 600 = 1200 bytes
  MessageArg wideArgs[] = {wide};
  std::string cut = formatMessage("a%s", wideArgs);
  EXPECT_EQ(cut.size(), 1023u);  // "a" + 511 whole characters
  EXPECT_EQ(static_cast<uint8_t>(cut.back()), 0xA0);
}

}  // namespace
}  // namespace vx
