// Blits called directly: placement and clipping, draw over at layer alpha 0, 256 and
// between, the crossfade's ends and its byte groups, the comparison masks, and the
// vector row routines against the plain ones on random rows.
#include <array>

#include "graphics/effects/BlitRows.h"
#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/LayerBlits.h"

namespace vx::effects {
namespace {

using testing::solid;
using testing::surfaceOf;

class LayerBlits : public ::testing::Test {
 protected:
  BlendTables tables;
  BlitContext plain{tables, SimdLevel::Plain};
};

TEST_F(LayerBlits, OverlapClipsAtEverySide) {
  struct Case {
    int64_t x, y;
    BlitOverlap expected;
  };
  // A 4 x 3 source on a 10 x 8 receiver.
  const Case cases[] = {
      {2, 1, {0, 0, 2, 1, 4, 3}},  {-1, -2, {1, 2, 0, 0, 3, 1}}, {8, 6, {0, 0, 8, 6, 2, 2}},
      {10, 0, {0, 0, 0, 0, 0, 0}}, {-4, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const BlitOverlap o = blitOverlap(4, 3, 10, 8, c.x, c.y);
    EXPECT_EQ(o.empty(), c.expected.empty()) << c.x << "," << c.y;
    if (o.empty()) continue;
    EXPECT_EQ(o.sourceX, c.expected.sourceX);
    EXPECT_EQ(o.sourceY, c.expected.sourceY);
    EXPECT_EQ(o.receiverX, c.expected.receiverX);
    EXPECT_EQ(o.receiverY, c.expected.receiverY);
    EXPECT_EQ(o.width, c.expected.width);
    EXPECT_EQ(o.height, c.expected.height);
  }
}

TEST_F(LayerBlits, DrawOverAtFullAlphaOntoTransparencyArrivesUnchanged) {
  auto src = surfaceOf(3, 1, [](int x, int) {
    return std::array<uint32_t, 3>{0x80123456u, 0x01ABCDEFu, 0xFF102030u}[x];
  });
  auto dst = solid(3, 1, 0);
  drawOver(plain, *src, 256, *dst, 0, 0);
  EXPECT_TRUE(testing::samePixels(*src, *dst));
  // Layer alpha 0 changes nothing.
  auto untouched = solid(3, 1, 0xFF000000);
  drawOver(plain, *src, 0, *untouched, 0, 0);
  EXPECT_EQ(untouched->argb(0, 0), 0xFF000000u);
}

TEST_F(LayerBlits, DrawOverAtPartialAlphaFollowsTheFormula) {
  auto src = solid(1, 1, 0xFFFF0000);  // opaque red
  auto dst = solid(1, 1, 0xFF0000FF);  // opaque blue
  drawOver(plain, *src, 128, *dst, 0, 0);
  // out = 255 + ((255 - 255) x 128 >> 8) = 255; q' = quotient[255][255] x 128 = 32768:
  // red 0 + (255 x 32768 >> 16) = 127, blue 255 + (-255 x 32768 >> 16) = 127.
  EXPECT_EQ(dst->argb(0, 0), 0xFF7F007Fu);
}

TEST_F(LayerBlits, BakedDrawOverScalesTheReceiversAlphaFirst) {
  auto src = solid(1, 1, 0x00000000);  // transparent: only the baking shows
  auto dst = solid(1, 1, 0xC8102030);
  drawOverBaked(plain, *src, 256, *dst, 128, 0, 0);
  EXPECT_EQ(dst->argb(0, 0) >> 24, 100u);  // (128 x 200) >> 8
}

TEST_F(LayerBlits, CrossfadeEndsAndTheBytesAfterTheLastGroup) {
  // Three pixels are 12 bytes: one whole group of 8 and 4 bytes after it.
  auto t = solid(3, 1, 0x10203040);
  auto u = solid(3, 1, 0xF0E0D0C0);
  auto out = solid(3, 1, 0);
  crossfade(plain, *t, *u, *out, 0, 0, 255);
  EXPECT_TRUE(testing::samePixels(*out, *u));
  crossfade(plain, *t, *u, *out, 0, 0, 0);
  // v = 1: t + ((u - t) >> 8) = t for every byte here (differences below 256).
  EXPECT_TRUE(testing::samePixels(*out, *t));
  crossfade(plain, *t, *u, *out, 0, 0, 199);  // v = 200
  // In the group: u + ((t - u) x 56 >> 8); after it: t + ((u - t) x 200 >> 8).
  const int grouped = 0xC0 + (((0x40 - 0xC0) * 56) >> 8),
            tail = 0x40 + (((0xC0 - 0x40) * 200) >> 8);
  EXPECT_EQ(out->pixel(0, 0)[0], grouped);
  EXPECT_EQ(out->pixel(2, 0)[0], tail);
}

TEST_F(LayerBlits, ComparisonMasks) {
  auto a = testing::noise(5, 4, 9);
  auto same = LayerSurface::copyOf(*a);
  keepByComparison(*a, *same, 0, 0, false);
  EXPECT_TRUE(testing::samePixels(*same, *solid(5, 4, 0)));
  auto kept = LayerSurface::copyOf(*a);
  keepByComparison(*a, *kept, 0, 0, true);
  EXPECT_TRUE(testing::samePixels(*kept, *a));
  auto other = solid(5, 4, 0x01020304);
  keepByComparison(*a, *other, 0, 0, false);
  EXPECT_TRUE(testing::samePixels(*other, *a));
}

TEST_F(LayerBlits, VectorRowsGiveThePlainBytes) {
  std::mt19937 rng(5);
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    const BlitRowSet& rows = blitRows(level);
    for (int round = 0; round < 400; ++round) {
      const int pixels = static_cast<int>(rng() % 70);
      std::vector<uint8_t> t(pixels * 4 + 4), u(t.size()), a(t.size()), b(t.size());
      for (auto* v : {&t, &u})
        for (uint8_t& byte : *v) byte = static_cast<uint8_t>(rng());
      // Source alpha mostly opaque or clear in runs, as sprites are, sometimes mixed.
      for (int i = 0; i < pixels; ++i) {
        const uint32_t kind = (rng() >> 3) % 4;
        t[i * 4 + 3] = kind == 0 ? 0 : kind == 1 ? 255 : t[i * 4 + 3];
      }
      const int v = static_cast<int>(rng() % 257);
      crossfadeRowPlain(a.data(), t.data(), u.data(), pixels * 4, v);
      rows.crossfade(b.data(), t.data(), u.data(), pixels * 4, v);
      ASSERT_EQ(a, b) << "crossfade " << simdLevelName(level) << " v " << v << " pixels " << pixels;
      a = u;
      b = u;
      drawOverRowPlain(a.data(), t.data(), pixels, tables);
      rows.drawOver(b.data(), t.data(), pixels, tables);
      ASSERT_EQ(a, b) << "draw over " << simdLevelName(level) << " pixels " << pixels;
    }
  }
}

}  // namespace
}  // namespace vx::effects
