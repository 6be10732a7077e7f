// LAYER_DRAW's own arithmetic on a script's numbers at the ends of the 64-bit range:
// pixels scaled to hundredths, a target size in hundredths, canvas margins added to
// the width, blit positions, and windows given in hundredths. A result that would
// leave the range stops at its end, so it stays as far off (or as large) as the
// script said instead of wrapping round to a small, plausible number.
#include <limits>

#include "graphics/effects/EffectsTestSupport.h"
#include "support/ScriptGameTest.h"

namespace vx {
namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// 100 times this is 2^64 + 184: wrapped, a width of 1.84 pixels.
constexpr int64_t kWrapsToOnePixel = 184467440737095518;

enum class Outcome {
  TooLarge,      // message 101000, c unchanged
  BadCanvas,     // the box of a canvas size that is not valid, c unchanged
  Cleared,       // c holds 6 x 4 transparent black pixels: the window lies off the source
  ShiftedRight,  // c's first column is clear, its second comes from the source
  Narrowed,      // c is 4 pixels wide
  Untouched,     // c keeps its own white pixels
  ShiftedLeft,   // c's first column holds the target's second one
};

struct ExtremeCase {
  const char* operands;  // n is the extreme value
  int64_t n;
  Outcome outcome;
};

constexpr ExtremeCase kCases[] = {
    {"resize_nearest=1, width=6, height=4, x0=n", kMin, Outcome::Cleared},
    {"resize_nearest=1, width=6, height=4, x0=n", kMax, Outcome::Cleared},
    {"resize_nearest=1, width=6, height=4, x0=n", -1, Outcome::ShiftedRight},
    {"resize_nearest=1, width=6, height=4, y0=n", kMin, Outcome::Cleared},
    {"resize_bilinear=1, width=6, height=4, x0_100=n", kMin, Outcome::Cleared},
    {"resize_bilinear=1, width=6, height=4, x0_100=n", kMax, Outcome::Cleared},
    {"resize_bilinear=1, width=6, height=4, x0_100=n", -1, Outcome::ShiftedRight},
    {"resize_bicubic=1, width=6, height=4, x0_100=n", kMin, Outcome::Cleared},
    {"resize_bicubic=1, width=6, height=4, x0_100=n", kMax, Outcome::Cleared},
    {"resize_smooth=1, width=6, height=4, x0_100=n", kMin, Outcome::Cleared},
    {"resize_smooth=1, width=6, height=4, x0_100=n", kMax, Outcome::Cleared},
    {"resize_nearest=1, height=2, width=n", kMin, Outcome::TooLarge},
    {"resize_nearest=1, height=2, width=n", kMax, Outcome::TooLarge},
    {"resize_nearest=1, height=2, width=n", -1, Outcome::TooLarge},
    {"resize_nearest=1, height=2, width=n", kWrapsToOnePixel, Outcome::TooLarge},
    {"canvas=1, x0=n, x1=n", kMax, Outcome::BadCanvas},
    {"canvas=1, x0=n, x1=n", kMin, Outcome::BadCanvas},
    {"canvas=1, x0=n, x1=n", -1, Outcome::Narrowed},
    {"blit=1, x0=n", kMax, Outcome::Untouched},
    {"blit=1, x0=n", kMin, Outcome::Untouched},
    {"blit=1, x0=n", -1, Outcome::ShiftedLeft},
    {"blit=1, text=\"Ab\", draw_text=1, x0=n", kMax, Outcome::Untouched},
};

// A 6 x 4 target a (every pixel different, opaque) and a 6 x 4 white layer c that
// receives the results; the statement runs after the first WAIT, once n is set.
class ExtremeOperands : public test::ScriptGameTest {
 protected:
  bool runWith(const ExtremeCase& c) {
    game->writePng("wide.png", 6, 4, effects::testing::pattern);
    game->writeSolidPng("white.png", 6, 4, 0xFFFFFFFF);
    const std::string script =
        "global int n\n*SYSTEM_START\nLAYER name=\"a\", order=1, file=\"wide.png\"\n"
        "LAYER name=\"c\", order=2, file=\"white.png\"\nWAIT 1\n"
        "LAYER_DRAW name=\"a\", second=\"c\", " +
        std::string(c.operands);
    if (!h->load(script + "\nWAIT 1\n")) return false;
    h->frames(1);
    h->variable(0).integers[0] = c.n;
    return frame();
  }
  const LayerSurface& c() { return *layerOf(h->engine->trees.layers.find("W0/c", 0))->source; }
};

TEST_F(ExtremeOperands, StopAtTheEndsOfTheRange) {
  for (const ExtremeCase& row : kCases) {
    SCOPED_TRACE(std::string(row.operands) + " with n = " + std::to_string(row.n));
    reset();
    const bool ran = runWith(row);
    const auto white = effects::testing::solid(6, 4, 0xFFFFFFFF);
    switch (row.outcome) {
      case Outcome::TooLarge:
        EXPECT_FALSE(ran);
        EXPECT_EQ(reported, std::vector<int>{101000});
        EXPECT_TRUE(effects::testing::samePixels(c(), *white));
        break;
      case Outcome::BadCanvas:  // the box is not fatal: the command alone fails
        EXPECT_EQ(h->boxes.size(), 1u);
        EXPECT_TRUE(effects::testing::samePixels(c(), *white));
        break;
      case Outcome::Cleared:
        ASSERT_TRUE(ran) << h->lastMessage();
        EXPECT_TRUE(effects::testing::samePixels(c(), *effects::testing::solid(6, 4, 0)));
        break;
      case Outcome::ShiftedRight:
        ASSERT_TRUE(ran) << h->lastMessage();
        EXPECT_EQ(c().argb(0, 0), 0u);
        EXPECT_NE(c().argb(1, 0), 0u);
        break;
      case Outcome::Narrowed:
        ASSERT_TRUE(ran) << h->lastMessage();
        EXPECT_EQ(c().width(), 4);
        EXPECT_EQ(c().argb(0, 0), effects::testing::pattern(1, 0));
        break;
      case Outcome::Untouched:
        ASSERT_TRUE(ran) << h->lastMessage();
        EXPECT_TRUE(effects::testing::samePixels(c(), *white));
        break;
      case Outcome::ShiftedLeft:
        ASSERT_TRUE(ran) << h->lastMessage();
        EXPECT_EQ(c().argb(0, 0), effects::testing::pattern(1, 0));
        EXPECT_EQ(c().argb(5, 0), 0xFFFFFFFFu);
        break;
    }
  }
}

}  // namespace
}  // namespace vx
