// Tone, saturation and the mask table at their extremes.
#include <gtest/gtest.h>

#include <utility>

#include "graphics/ColourAdjust.h"
#include "graphics/effects/EffectsTestSupport.h"

namespace vx {
namespace {

std::unique_ptr<LayerSurface> sample() {
  auto s = LayerSurface::allocate(4, 1, "s");
  s->setArgb(0, 0, 0x80102030);
  s->setArgb(1, 0, 0xFFFFFFFF);
  s->setArgb(2, 0, 0x00000000);
  s->setArgb(3, 0, 0x40C81E64);
  return s;
}

// The tone and saturation steps over a whole surface, through the reference rows.
void applyTone(LayerSurface& s, uint32_t tone) {
  for (int y = 0; y < s.height(); ++y)
    effects::plainFilterRows().tone(s.row(y), s.row(y), s.width(), effects::toneAmounts(tone));
}
void applySaturation(LayerSurface& s, int saturation) {
  for (int y = 0; y < s.height(); ++y)
    effects::plainFilterRows().saturation(s.row(y), s.row(y), s.width(), saturation);
}

TEST(Tone, NeutralBlackAndWhite) {
  for (uint32_t tone : {0x808080u, 0x000000u, 0xFFFFFFu}) {
    auto s = sample();
    applyTone(*s, tone);
    auto original = sample();
    for (int x = 0; x < 4; ++x) {
      const uint32_t alpha = original->argb(x, 0) & 0xFF000000u;
      const uint32_t expected = tone == 0x808080u ? original->argb(x, 0)
                                : tone == 0       ? alpha
                                                  : alpha | 0xFFFFFF;
      EXPECT_EQ(s->argb(x, 0), expected) << std::hex << tone << " pixel " << x;
    }
  }
}

TEST(Tone, ChannelsUseTheirOwnTables) {
  EXPECT_EQ(toneTable(0xC0)[100], 100 + 64 * 155 / 128);
  EXPECT_EQ(toneTable(0x40)[100], 100 - 64 * 100 / 128);
  auto s = sample();
  applyTone(*s, 0x0080FF);  // red black, green unchanged, blue white
  EXPECT_EQ(s->argb(0, 0), 0x800020FFu);
}

TEST(Saturation, ZeroMakesEveryPixelGreyAndKeepsAlpha) {
  auto grey = sample();
  applySaturation(*grey, 0);
  EXPECT_EQ(grey->argb(3, 0), 0x406E6E6Eu);  // (200 + 30 + 100) / 3 = 110
  EXPECT_EQ(grey->argb(1, 0), 0xFFFFFFFFu);
}

TEST(Saturation, Extremes) {
  uint8_t px[3] = {100, 30, 200};  // B, G, R; grey = 110
  saturatePixel(px, 0);
  EXPECT_EQ(px[0], 110);
  EXPECT_EQ(px[1], 110);
  EXPECT_EQ(px[2], 110);
  uint8_t same[3] = {100, 30, 200};
  saturatePixel(same, 128);
  EXPECT_EQ(same[0], 100);
  EXPECT_EQ(same[2], 200);
  uint8_t strong[3] = {100, 30, 200};
  saturatePixel(strong, 256);
  // Blue 100 -> 100 - 10 = 90; green 30 has room for k = 30*128/80 = 48 -> 30 - 30 = 0;
  // red 200 has room for k = 55*128/90 = 78 -> 200 + floor(90*78/128) = 254.
  EXPECT_EQ(strong[0], 90);
  EXPECT_EQ(strong[1], 0);
  EXPECT_EQ(strong[2], 254);
}

TEST(Saturation, AboveNeutralLowersKOnlyWhereAChannelWouldLeaveTheRange) {
  // R, G, B = 57, 254, 22 at 129: grey 111, k 1. Green gains floor(143/128) = 1 and
  // stays inside, so it reaches 255 (the limit formula alone would give k 0).
  uint8_t px[3] = {22, 254, 57};
  saturatePixel(px, 129);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[0], 21);  // 22 + floor(-89/128)
  EXPECT_EQ(px[2], 56);  // 57 + floor(-54/128)

  // Every channel that the full k keeps inside 0 ... 255 gets exactly the full k.
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16 & 0xFF; };
  for (int g = 129; g <= 256; ++g)
    for (int n = 0; n < 200; ++n) {
      uint8_t p[3] = {uint8_t(next()), uint8_t(next()), uint8_t(next())};
      const int grey = (p[0] + p[1] + p[2]) / 3;
      uint8_t q[3] = {p[0], p[1], p[2]};
      saturatePixel(q, g);
      for (int c = 0; c < 3; ++c) {
        const int d = (p[c] - grey) * (g - 128);
        const int full = p[c] + (d >= 0 ? d / 128 : -((-d + 127) / 128));
        if (full >= 0 && full <= 255)
          EXPECT_EQ(q[c], full) << "g " << g << " channel " << c << " of " << int(p[c]);
        else
          EXPECT_TRUE(p[c] > grey ? q[c] >= p[c] : q[c] <= p[c]) << "moved the wrong way";
      }
    }
}

TEST(MaskTable, HardEdgeAtHalfProgressShowsBlueAtLeast128) {
  const MaskTable t = buildMaskTable(256, 128, 256);
  for (int m = 0; m < 256; ++m) EXPECT_EQ(t[m], m >= 128 ? 256 : 0) << m;
  const MaskTable faded = buildMaskTable(128, 128, 256);
  EXPECT_EQ(faded[200], 128);
}

TEST(MaskTable, SoftRampFollowsTheRule) {
  // P 100, S 64: P (S/2) + P - 128 S + floor(m S / 2) = 3200 + 100 - 8192 + 32 m.
  const MaskTable t = buildMaskTable(256, 100, 64);
  EXPECT_EQ(t[0], -4892 + 1);
  EXPECT_EQ(t[153], 3200 + 100 - 8192 + 32 * 153 + 1);
  EXPECT_EQ(t[160], 5120 - 4892 + 1);
  EXPECT_EQ(t[161], 256);  // capped at 255, plus 1
}

TEST(AdjustedCopy, MadeOncePerFrameIntoTheSameSurfaceAndDroppedWhenNeutral) {
  const effects::FilterRowSet& rows = effects::plainFilterRows();
  Layer layer;
  layer.replaceSurface(sample());
  EXPECT_TRUE(updateAdjustedCopy(layer, 5, rows));
  EXPECT_EQ(layer.display(), layer.source.get());
  layer.tone = 0;
  EXPECT_TRUE(updateAdjustedCopy(layer, 5, rows));
  const LayerSurface* copy = layer.display();
  ASSERT_NE(copy, layer.source.get());
  EXPECT_EQ(copy->argb(1, 0), 0xFF000000u);
  layer.tone = 0xFFFFFF;
  EXPECT_TRUE(updateAdjustedCopy(layer, 5, rows));
  EXPECT_EQ(copy->argb(1, 0), 0xFF000000u);  // same frame: kept as it was
  EXPECT_TRUE(updateAdjustedCopy(layer, 6, rows));
  EXPECT_EQ(layer.transformStamp, 6);
  EXPECT_EQ(layer.display(), copy);  // the next frame writes over the same surface
  EXPECT_EQ(copy->argb(1, 0), 0xFFFFFFFFu);
  layer.tone = Layer::kNeutralTone;
  EXPECT_TRUE(updateAdjustedCopy(layer, 7, rows));
  EXPECT_EQ(layer.display(), layer.source.get());
}

// Tone then saturation through every level's rows gives what the plain steps give,
// on noise.
TEST(AdjustedCopy, EveryLevelGivesTheToneThenSaturationSteps) {
  for (SimdLevel level : {SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    for (const auto& [tone, saturation] :
         {std::pair{0xC09060u, 48}, std::pair{0x808080u, 230}, std::pair{0x20F080u, 128}}) {
      SCOPED_TRACE(::testing::Message() << "level " << static_cast<int>(level) << " tone " << tone);
      Layer layer;
      layer.replaceSurface(effects::testing::noise(37, 5, 3));
      layer.tone = tone;
      layer.saturation = saturation;
      ASSERT_TRUE(updateAdjustedCopy(layer, 1, effects::filterRows(level)));
      auto expected = LayerSurface::copyOf(*layer.source);
      applyTone(*expected, tone);
      if (saturation != Layer::kNeutralSaturation) applySaturation(*expected, saturation);
      EXPECT_TRUE(effects::testing::samePixels(*layer.display(), *expected));
    }
  }
}

}  // namespace
}  // namespace vx
