// The per-pixel colour filters and the in-place fills and ramp, on hand-made pixels.
#include <gtest/gtest.h>

#include "graphics/effects/ColourFilters.h"
#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Fills.h"

namespace vx::effects {
namespace {

using testing::pixelsOf;
using testing::surfaceOf;

const PixelBox kOne{0, 0, 0, 0};

uint32_t brightened(uint32_t argb, int level) {
  auto in = surfaceOf(1, {argb});
  auto out = LayerSurface::allocate(1, 1, "");
  brightness(*in, kOne, *out, level, plainFilterRows());
  return out->argb(0, 0);
}

TEST(ColourFilters, BrightnessMovesColoursByLevelMinus128Clamped) {
  struct Case {
    uint32_t in;
    int level;
    uint32_t out;
  };
  for (const Case& c : {Case{0x40102080u, 128, 0x40102080u}, Case{0x40102080u, 0, 0x40000000u},
                        Case{0x40102080u, 256, 0x4090A0FFu}, Case{0x00FF00FFu, 200, 0x00FF48FFu}}) {
    EXPECT_EQ(brightened(c.in, c.level), c.out)
        << std::hex << c.in << " at " << std::dec << c.level;
  }
}

TEST(ColourFilters, SepiaFollowsItsLuminanceFormula) {
  // L = (117 B + 601 G + 306 R) * 1024; B' = (L - 46347025) >> 20 truncated toward 0,
  // G' = (L - 287585) / 2^20, R' = (L + 18748416) / 2^20, each clamped.
  struct Case {
    uint32_t in, out;
  };
  for (const Case& c : {Case{0xFF000000u, 0xFF110000u},  // black: R' = 17, B' negative -> 0
                        Case{0x80FFFFFFu, 0x80FFFED2u},  // white
                        Case{0x01204060u, 0x014B390Du}}) {
    auto in = surfaceOf(1, {c.in});
    auto out = LayerSurface::allocate(1, 1, "");
    sepia(*in, kOne, *out);
    const uint8_t* p = in->pixel(0, 0);
    const int64_t l = (117 * int64_t{p[0]} + 601 * int64_t{p[1]} + 306 * int64_t{p[2]}) * 1024;
    auto channel = [](int64_t v) {
      return static_cast<uint32_t>(std::clamp<int64_t>(v / (1 << 20), 0, 255));
    };
    const uint32_t formula = (c.in & 0xFF000000u) | channel(l + 18748416) << 16 |
                             channel(l - 287585) << 8 | channel(l - 46347025);
    EXPECT_EQ(out->argb(0, 0), formula);
    EXPECT_EQ(out->argb(0, 0), c.out) << std::hex << c.in;
  }
}

TEST(ColourFilters, ThresholdZeroWhitensAndThresholdMaxBlackensTheBoxOnly) {
  auto s = surfaceOf(3, {0x11000000u, 0x22FFFFFFu, 0x33808080u});
  threshold(*s, {0, 0, 1, 0}, 0);
  EXPECT_EQ(pixelsOf(*s), (std::vector<uint32_t>{0x11FFFFFFu, 0x22FFFFFFu, 0x33808080u}));
  threshold(*s, {0, 0, 2, 0}, 256);  // 3 * 256 is above 765
  EXPECT_EQ(pixelsOf(*s), (std::vector<uint32_t>{0x11000000u, 0x22000000u, 0x33000000u}));
  auto t = surfaceOf(2, {0x00555555u, 0x00555554u});
  threshold(*t, {0, 0, 1, 0}, 0x55);  // the sum must reach 3 * V
  EXPECT_EQ(pixelsOf(*t), (std::vector<uint32_t>{0x00FFFFFFu, 0x00000000u}));
}

TEST(ColourFilters, InvertKeepsAlpha) {
  auto in = surfaceOf(1, {0x7F10E0FFu});
  auto out = LayerSurface::allocate(1, 1, "");
  invert(*in, kOne, *out);
  EXPECT_EQ(out->argb(0, 0), 0x7FEF1F00u);
}

TEST(Fills, AlphaRampFadesOutInAndCutsAtOneColumn) {
  struct Case {
    int64_t from, to;
    std::vector<uint8_t> alpha;  // of a row of six pixels of alpha 200
  };
  for (const Case& c : {
           // from 1 to 4: r = (x - 1) * 255 / 3 -> 0, 85, 170, 255; a' = 200 * (255 - r) / 255.
           Case{1, 4, {200, 200, 133, 66, 0, 0}},
           // from 4 to 1: columns before 1 vanish, 1 ... 4 fade in with r = (x - 1) * 85.
           Case{4, 1, {0, 0, 66, 133, 200, 200}},
           Case{2, 2, {200, 200, 200, 0, 0, 0}},
           // Far outside the row: the fade's slope still counts from its true ends.
           Case{-1000, 1000, {100, 100, 100, 100, 99, 99}},
       }) {
    auto s = surfaceOf(6, std::vector<uint32_t>(12, 0xC8102030u));
    alphaRamp(*s, 1, 1, c.from, c.to);
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(s->pixel(x, 0)[3], 200) << "row 0 is outside the rows";
      EXPECT_EQ(s->pixel(x, 1)[3], c.alpha[static_cast<size_t>(x)])
          << c.from << " to " << c.to << " at " << x;
      EXPECT_EQ(s->argb(x, 1) & 0xFFFFFF, 0x102030u);
    }
  }
}

TEST(Fills, FillAndSetAlphaChangeTheBoxOnly) {
  auto s = surfaceOf(2, {0x01020304u, 0x05060708u});
  fillBox(*s, {1, 0, 1, 0}, 0x80AABBCCu);
  setAlpha(*s, {0, 0, 0, 0}, 0x44);
  EXPECT_EQ(pixelsOf(*s), (std::vector<uint32_t>{0x44020304u, 0x80AABBCCu}));
}

}  // namespace
}  // namespace vx::effects
