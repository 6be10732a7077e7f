// Width conversions both ways: ASCII, the half-width katakana with their voicing
// marks, and the punctuation that exists in both widths.
#include <gtest/gtest.h>

#include "base/CharacterWidth.h"
#include "base/ShiftJis.h"

namespace vx::sjis {
namespace {

std::string cp932(const char* utf8) {
  return fromUtf8(utf8).value();
}

TEST(CharacterWidth, FullWidthJoinsVoicingMarksAndConvertsPunctuation) {
  struct Case {
    const char* narrow;
    const char* wide;
  };
  const Case cases[] = {
      {"A1 z!", "Ａ１　ｚ！"},
      {"ｱｲｳｴｵ", "アイウエオ"},
      {"ｶﾞｷﾞｸﾞ ﾀﾞﾄﾞ", "ガギグ　ダド"},
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ﾊﾞﾎﾞ", "パピプペポ　バボ"},
      {"ｳﾞ", "ヴ"},
      {"｡｢｣､･ｰ", "。「」、・ー"},
      {"ｧｯｬﾝｦ", "ァッャンヲ"},
      {"ｱﾞ", "ア゛"},  // no voiced ア: the mark stands alone
      {"ﾟ", "゜"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toFullWidth(cp932(c.narrow)), cp932(c.wide)) << c.narrow;
    // The way back gives the single-byte forms, voiced kana as two bytes.
    EXPECT_EQ(toHalfWidth(cp932(c.wide)), cp932(c.narrow)) << c.wide;
  }
}

TEST(CharacterWidth, CharactersWithOneWidthStayAsTheyAre) {
  for (const char* text : {"漢字", "ひらがな", "ヰヱヵヶ", "〒"})
    EXPECT_EQ(toHalfWidth(cp932(text)), cp932(text)) << text;
  // Control bytes and double-byte characters pass through the other way too.
  const std::string mixed = cp932("漢\tｱ");
  EXPECT_EQ(toFullWidth(mixed), cp932("漢\tア"));
}

}  // namespace
}  // namespace vx::sjis
