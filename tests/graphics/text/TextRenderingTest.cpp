// Text rendering on hand-made glyphs: the default face rule, advances of fixed and
// proportional faces, the anti-alias coverage arithmetic with and without the cell
// background, gradients and their turning with the direction, outline copies, and
// characters that would leave the layer.
#include <gtest/gtest.h>

#include "graphics/text/FakeGlyphSource.h"
#include "graphics/text/FontList.h"
#include "graphics/text/TextPainter.h"
#include "graphics/text/TextSystem.h"

namespace vx::text {
namespace {

using testing::fakeFonts;
using testing::onePixelGlyph;

// Code page 932 texts used below.
constexpr char kHiraganaA[] = "\x82\xa0";  // あ, two bytes
const std::string kMsGothic =
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kMsPGothic =
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";    // ＭＳ Ｐゴシック
const std::string kMsMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝

std::unique_ptr<LayerSurface> surface(int w, int h, uint32_t argb = 0) {
  auto s = LayerSurface::allocate(w, h, "test");
  s->fill(argb);
  return s;
}

// One channel moved toward c by the cell-fill-1 blend with weight w over alpha a.
int blended(int old, int c, int w, int newAlpha) {
  return old + (c - old) * w / (newAlpha + 1);
}

TEST(FontList, DefaultFacePrefersMsGothicThenTheListedOrderThenTheFirstFace) {
  struct Case {
    std::vector<std::string> names;
    int expected;
  };
  const Case cases[] = {
      {{"Arial", kMsMincho, kMsGothic}, 2},
      {{"Arial", kMsMincho, kMsPGothic}, 2},  // ＭＳ Ｐゴシック comes before ＭＳ 明朝
      {{"Arial", kMsMincho}, 1},
      {{"Arial", "Courier"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    std::vector<FontFace> faces;
    for (const auto& n : c.names) faces.push_back({n, 0, 1});
    EXPECT_EQ(defaultFaceIndex(faces), c.expected) << c.names.size();
  }
}

TEST(TextSystem, StartUpStateReportsColour2AsMinusOneUntilSlotZeroIsSet) {
  TextSystem text(fakeFonts());
  EXPECT_EQ(text.state().colour2, -1);
  text.slot(3).size = 40;
  text.slotSet(3);
  EXPECT_EQ(text.state().colour2, -1);
  text.slotSet(0);
  EXPECT_EQ(text.state().colour2, 0xFFFFFF);
  EXPECT_EQ(text.state().size, 20);
}

TEST(TextSystem, CellSideGrowsInStepsOf32) {
  EXPECT_EQ(TextSystem::cellSide(0), 64);
  EXPECT_EQ(TextSystem::cellSide(7), 64);
  EXPECT_EQ(TextSystem::cellSide(8), 96);
  EXPECT_EQ(TextSystem::cellSide(24), 160);
}

TEST(TextSystem, FixedPitchAdvancesHalfTheSizeForOneByteAndTheSizeForTwo) {
  TextSystem text(fakeFonts());
  TextStyle style = text.slot(0);
  style.face = 0;
  style.antialias = 0;
  style.size = 20;
  style.lineHeight = 26;
  EXPECT_EQ(text.measure(style, "A").width, 10);
  EXPECT_EQ(text.measure(style, kHiraganaA).width, 20);
  const TextExtent both = text.measure(style, std::string("A") + kHiraganaA + "B");
  EXPECT_EQ(both.width, 40);
  EXPECT_EQ(both.height, 26);
}

TEST(TextSystem, ProportionalAdvanceFollowsTheRightMostInk) {
  // Ink from column 0 to column 4 × height / 10 - 1 on rows height / 4 ... height / 2.
  auto painter = [](uint16_t, int height, CellBitmap& cell) {
    for (int y = height / 4; y < height / 2; ++y)
      for (int x = 0; x < 4 * height / 10; ++x) cell.set(x, y);
  };
  TextSystem text(fakeFonts(painter));
  TextStyle style = text.slot(0);
  style.face = 1;
  style.size = 20;
  style.lineHeight = 20;
  struct Case {
    int antialias;
    int64_t advance, height;
  };
  // Without anti-alias: w = 7 -> 7 + 4; ink rows from 5 in a 128 cell -> min(20, 123 + 4).
  // With: w = 31 -> 31 / 4 + 4 = 11; rows from 20 in a 128 cell -> min(20, 108 / 4 + 4).
  for (const Case& c : {Case{0, 11, 20}, Case{1, 11, 20}}) {
    style.antialias = c.antialias;
    const TextExtent e = text.measure(style, "x");
    EXPECT_EQ(e.width, c.advance) << c.antialias;
    EXPECT_EQ(e.height, c.height) << c.antialias;
  }
  style.antialias = 0;
  style.size = 5;  // the advance never passes the size
  EXPECT_EQ(text.measure(style, "x").width, 5);
}

// Anti-alias: a 4 x 4 block with 8 ink pixels (the first two rows) at the top-left.
void eightInkBlock(uint16_t, int, CellBitmap& cell) {
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) cell.set(x, y);
}

TEST(TextPainter, EightInkPixelsBlendWithWeight145OverAnOpaquePixel) {
  TextSystem text(fakeFonts(eightInkBlock));
  TextStyle style = text.slot(0);
  style.size = 4;  // a 64 cell, painted as 16 x 16
  style.cellFill = 1;
  style.gradient = 0;
  style.colour = 0xF0A000;
  auto s = surface(32, 32, 0xFF102030);
  text.draw(*s, style, "A", 0, 0, 0);
  const uint8_t* p = s->pixel(0, 0);
  EXPECT_EQ(p[3], 255);
  EXPECT_EQ(p[0], blended(0x30, 0x00, 145, 255));
  EXPECT_EQ(p[1], blended(0x20, 0xA0, 145, 255));
  EXPECT_EQ(p[2], blended(0x10, 0xF0, 145, 255));
  EXPECT_EQ(s->argb(1, 0), 0xFF102030u);  // coverage 0 over an opaque pixel: unchanged

  // Over a transparent pixel coverage 0 pulls the colour to C and keeps alpha 0.
  auto clear = surface(32, 32, 0x00445566);
  text.draw(*clear, style, "A", 0, 0, 0);
  EXPECT_EQ(clear->argb(5, 5), 0x00F0A000u);
  EXPECT_EQ(clear->pixel(0, 0)[3], (0 + 145 - 0 - 1) & 0xFF);
}

TEST(TextPainter, EightInkPixelsWithCellFillZeroWriteTheColourWithAlpha144) {
  TextSystem text(fakeFonts(eightInkBlock));
  TextStyle style = text.slot(0);
  style.size = 4;
  style.cellFill = 0;
  style.gradient = 0;
  style.colour = 0x336699;
  auto s = surface(32, 32, 0xFF102030);
  text.draw(*s, style, "A", 2, 3, 0);
  EXPECT_EQ(s->argb(2, 3), 0x90336699u);
  EXPECT_EQ(s->argb(3, 3), 0x00336699u);    // coverage 0 gives alpha 0
  EXPECT_EQ(s->argb(17, 18), 0x00336699u);  // the cell's last pixel
  EXPECT_EQ(s->argb(18, 18), 0xFF102030u);  // past the cell
  EXPECT_EQ(s->argb(1, 3), 0xFF102030u);
}

TEST(TextPainter, BlendFollowsTheFormulaForEveryOpacityOverManyPixels) {
  GlyphMask mask{16, true, std::vector<uint8_t>(256)};
  for (int i = 0; i < 256; ++i) mask.values[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  const PaintStyle style{0xFF8001, 0, 0, 0, true};
  const int colour[3] = {0x01, 0x80, 0xFF};  // B, G, R
  for (int alpha : {0, 1, 77, 128, 200, 254, 255})
    for (int old : {0, 90, 255}) {
      auto s = surface(16, 16,
                       static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(old) * 0x010101u);
      paintCell(*s, mask, style, 0, 0);
      for (int i = 0; i < 256; ++i) {
        const uint8_t* p = s->pixel(i % 16, i / 16);
        const int w = i + 1;
        const int a = (alpha + w - alpha * w / 256 - 1) & 0xFF;
        ASSERT_EQ(p[3], a) << alpha << " " << old << " " << i;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(p[c], blended(old, colour[c], w, a)) << alpha << " " << old << " " << i;
      }
    }
}

TEST(TextPainter, CoverageTableGives18PerInkPixelUpTo255) {
  EXPECT_EQ(opacityOfCoverage(0), 0);
  EXPECT_EQ(opacityOfCoverage(8), 144);
  EXPECT_EQ(opacityOfCoverage(14), 252);
  EXPECT_EQ(opacityOfCoverage(15), 255);
  EXPECT_EQ(opacityOfCoverage(16), 255);
}

// A whole cell of ink, so every pixel shows the gradient.
void fullInk(uint16_t, int, CellBitmap& cell) {
  for (int y = 0; y < cell.side(); ++y)
    for (int x = 0; x < cell.side(); ++x) cell.set(x, y);
}

TEST(TextPainter, GradientModeZeroIsOneColourAndModeOneRunsFromTopToBottom) {
  TextSystem text(fakeFonts(fullInk));
  TextStyle style = text.slot(0);
  style.size = 4;
  style.antialias = 0;  // a 64 x 64 cell of ink
  style.colour = 0x000000;
  style.colour2 = 0xFF7F3F;
  style.gradient = 0;
  auto s = surface(64, 64);
  text.draw(*s, style, "A", 0, 0, 0);
  EXPECT_EQ(s->argb(0, 0), 0xFF000000u);
  EXPECT_EQ(s->argb(63, 63), 0xFF000000u);

  style.gradient = 1;
  text.draw(*s, style, "A", 0, 0, 0);
  for (int y : {0, 1, 31, 62, 63}) {
    const uint32_t expected =
        0xFF000000u | (0xFF * y / 63) << 16 | (0x7F * y / 63) << 8 | (0x3F * y / 63);
    EXPECT_EQ(s->argb(0, y), expected) << y;
    EXPECT_EQ(s->argb(63, y), expected) << y;
  }
}

TEST(TextPainter, CornerColoursPerModeAndTheirTurnWithTheDirection) {
  const uint32_t a = 0x000000, b = 0xFEFEFE, m = 0x7F7F7F;
  const std::array<uint32_t, 4> expected[9] = {
      {a, a, a, a}, {a, a, b, b}, {b, b, a, a}, {a, b, a, b}, {b, a, b, a},
      {a, m, m, b}, {m, a, b, m}, {b, m, m, a}, {m, b, a, m},
  };
  for (int mode = 0; mode <= 8; ++mode)
    EXPECT_EQ(cornerColours(mode, a, b), expected[mode]) << mode;
  // The midpoint truncates toward zero per channel: A + (B - A) / 2.
  EXPECT_EQ(cornerColours(5, 0xFF0000, 0x000001)[1], 0x800000u);

  const int turned[4][9] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8},
      {0, 3, 4, 2, 1, 8, 5, 6, 7},
      {0, 2, 1, 4, 3, 7, 8, 5, 6},
      {0, 4, 3, 1, 2, 6, 7, 8, 5},
  };
  for (int d = 0; d < 4; ++d)
    for (int mode = 0; mode <= 8; ++mode)
      EXPECT_EQ(modeForDirection(mode, d), turned[d][mode]) << d << "/" << mode;
  EXPECT_EQ(modeForDirection(3, 6), 3);  // directions without an orientation keep the mode
}

TEST(TextPainter, DirectionsTurnTheGlyphInsideTheCell) {
  // One ink pixel at glyph row 0, column 1 (non-anti-aliased 64 cell).
  auto painter = [](uint16_t, int, CellBitmap& cell) { cell.set(1, 0); };
  TextSystem text(fakeFonts(painter));
  TextStyle style = text.slot(0);
  style.size = 4;
  style.antialias = 0;
  style.cellFill = 1;
  style.gradient = 0;
  style.colour = 0xFFFFFF;
  struct Case {
    int direction, x, y;
  };
  // Row i goes to column 63 - i for a quarter turn clockwise.
  for (const Case& c : {Case{0, 1, 0}, Case{1, 63, 1}, Case{2, 62, 63}, Case{3, 0, 62}}) {
    style.direction = c.direction;
    auto s = surface(64, 64);
    text.draw(*s, style, "A", 0, 0, 0);
    int inked = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) inked += s->pixel(x, y)[3] != 0;
    EXPECT_EQ(inked, 1) << c.direction;
    EXPECT_EQ(s->argb(c.x, c.y), 0xFFFFFFFFu) << c.direction;
  }
}

TEST(TextPainter, WithoutAntiAliasCellFillZeroPaintsTheBackgroundOpaqueBlack) {
  TextSystem text(fakeFonts());
  TextStyle style = text.slot(0);
  style.size = 4;
  style.antialias = 0;
  style.gradient = 0;
  style.colour = 0x123456;
  auto s = surface(80, 80, 0x00FFFFFF);
  style.cellFill = 0;
  text.draw(*s, style, "A", 1, 1, 0);
  EXPECT_EQ(s->argb(1, 1), 0xFF123456u);
  EXPECT_EQ(s->argb(2, 1), 0xFF000000u);
  EXPECT_EQ(s->argb(64, 64), 0xFF000000u);
  EXPECT_EQ(s->argb(65, 65), 0x00FFFFFFu);
  style.cellFill = 1;
  auto t = surface(80, 80, 0x00FFFFFF);
  text.draw(*t, style, "A", 1, 1, 0);
  EXPECT_EQ(t->argb(1, 1), 0xFF123456u);
  EXPECT_EQ(t->argb(2, 1), 0x00FFFFFFu);
}

// The inked pixels of a surface (alpha not 0), as (x, y) pairs in row order.
std::vector<std::pair<int, int>> inkedPixels(const LayerSurface& s) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y)[3]) out.emplace_back(x, y);
  return out;
}

TEST(TextSystem, OutlineValuesDrawFiveOrThreeCopies) {
  TextSystem text(fakeFonts());
  TextStyle style = text.slot(0);
  style.size = 4;
  style.antialias = 0;
  style.cellFill = 1;
  using P = std::vector<std::pair<int, int>>;
  struct Case {
    int64_t outline;
    P inked;
  };
  const Case cases[] = {
      {0, P{{10, 10}}},
      {3, P{{10, 7}, {7, 10}, {10, 10}, {13, 10}, {10, 13}}},
      {12, P{{12, 10}, {10, 12}, {12, 12}}},  // right, down and diagonal; not the place itself
  };
  for (const Case& c : cases) {
    auto s = surface(90, 90);
    text.draw(*s, style, "A", 10, 10, c.outline);
    EXPECT_EQ(inkedPixels(*s), c.inked) << c.outline;
  }
}

TEST(TextSystem, ACharacterLeavingTheLayerIsSkippedButStillAdvances) {
  TextSystem text(fakeFonts());
  TextStyle style = text.slot(0);
  style.face = 0;
  style.size = 8;  // fixed pitch: one byte advances 4; a 96 cell
  style.antialias = 0;
  style.cellFill = 1;
  auto s = surface(120, 100);
  EXPECT_EQ(text.draw(*s, style, "AB", -1, 0, 0), 7);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(inkedPixels(*s), (P{{3, 0}}));
  // The right edge: a cell reaching past the layer is skipped too.
  auto narrow = surface(99, 100);
  text.draw(*narrow, style, "AB", 0, 0, 0);
  EXPECT_EQ(inkedPixels(*narrow), (P{{0, 0}}));
}

TEST(TextSystem, ACharacterNoFaceHasIsDrawnAsNothingAndNotedOnce) {
  TextSystem text(fakeFonts(onePixelGlyph, {0x82A0}));
  std::vector<std::string> notes;
  text.note = [&](std::string_view line) { notes.emplace_back(line); };
  TextStyle style = text.slot(0);
  style.face = 0;
  style.size = 4;
  style.antialias = 0;
  style.cellFill = 1;
  auto s = surface(200, 70);
  EXPECT_EQ(text.draw(*s, style, std::string(kHiraganaA) + kHiraganaA + "A", 0, 0, 0), 10);
  text.draw(*s, style, kHiraganaA, 0, 0, 0);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(inkedPixels(*s), (P{{8, 0}}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("0x82A0"), std::string::npos);
}

TEST(TextSystem, SizesPastTheLargestDrawNothing) {
  TextSystem text(fakeFonts(fullInk));
  TextStyle style = text.slot(0);
  style.size = 100000;
  auto s = surface(8, 8);
  text.draw(*s, style, "A", 0, 0, 0);
  EXPECT_TRUE(inkedPixels(*s).empty());
}

}  // namespace
}  // namespace vx::text
