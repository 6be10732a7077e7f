// The installed fonts through fontconfig and FreeType (the IPA families come with
// ./vx setup): the Windows names in the list with their flags, the default face, and
// per-glyph fallback from a Western face to one that has kana.
#include <gtest/gtest.h>

#include "base/ShiftJis.h"
#include "graphics/text/FontList.h"
#include "graphics/text/TextSystem.h"

namespace vx::text {
namespace {

std::string cp932(const char* utf8) {
  return sjis::fromUtf8(utf8).value_or("");
}

int inkedPixels(const LayerSurface& s) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y)[3] != 0;
  return n;
}

TEST(SystemFonts, WindowsNamesStandForTheIpaFamiliesAndMsGothicIsTheDefault) {
  TextSystem text;
  const auto& faces = text.faces();
  const int gothic = findFace(faces, cp932("ＭＳ ゴシック"));
  const int pGothic = findFace(faces, cp932("ＭＳ Ｐゴシック"));
  const int mincho = findFace(faces, cp932("ＭＳ 明朝"));
  ASSERT_GE(gothic, 0) << "the IPA fonts are missing: run ./vx setup";
  ASSERT_GE(pGothic, 0);
  ASSERT_GE(mincho, 0);
  EXPECT_EQ(text.slot(0).face, gothic);
  EXPECT_EQ(text.slot(7).face, gothic);
  EXPECT_EQ(faces[static_cast<size_t>(gothic)].pitch, 0);
  EXPECT_EQ(faces[static_cast<size_t>(pGothic)].pitch, 1);
  EXPECT_EQ(faces[static_cast<size_t>(gothic)].script, 0);
  EXPECT_GE(findFace(faces, "IPAGothic"), 0);  // the installed families follow the aliases
}

TEST(SystemFonts, ProportionalFacesAdvanceByTheInkAndFixedOnesByTheSize) {
  TextSystem text;
  TextStyle style = text.slot(0);
  style.size = 24;
  style.face = findFace(text.faces(), cp932("ＭＳ Ｐゴシック"));
  ASSERT_GE(style.face, 0);
  const int64_t narrow = text.measure(style, "i").width;
  const int64_t wide = text.measure(style, "W").width;
  EXPECT_LT(narrow, wide);
  EXPECT_LE(wide, 24);
  style.face = findFace(text.faces(), cp932("ＭＳ ゴシック"));
  EXPECT_EQ(text.measure(style, "i").width, 12);
  EXPECT_EQ(text.measure(style, cp932("あ")).width, 24);
}

TEST(SystemFonts, AWesternFaceShowsKanaFromAFaceThatHasThem) {
  TextSystem text;
  std::vector<std::string> notes;
  text.note = [&](std::string_view line) { notes.emplace_back(line); };
  TextStyle style = text.slot(0);
  style.face = findFace(text.faces(), "Arial");
  if (style.face < 0) GTEST_SKIP() << "no Western stand-in installed";
  ASSERT_EQ(text.faces()[static_cast<size_t>(style.face)].script, 1);
  style.size = 24;
  auto layer = LayerSurface::allocate(200, 80, "t");
  text.draw(*layer, style, cp932("あア漢"), 0, 0, 0);
  EXPECT_GT(inkedPixels(*layer), 200);
  EXPECT_TRUE(notes.empty());
  // Latin text in the same face draws too.
  auto latin = LayerSurface::allocate(200, 80, "t");
  text.draw(*latin, style, "Wa", 0, 0, 0);
  EXPECT_GT(inkedPixels(*latin), 50);
}

}  // namespace
}  // namespace vx::text
