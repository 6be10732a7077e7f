// The blurs and soft shadows on hand-made rows and columns.
#include <gtest/gtest.h>

#include "graphics/effects/Blurs.h"
#include "graphics/effects/EffectsTestSupport.h"

namespace vx::effects {
namespace {

using testing::surfaceOf;

// Blue bytes of a one-row or one-column surface.
std::vector<int> blues(const LayerSurface& s) {
  std::vector<int> b;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) b.push_back(s.pixel(x, y)[0]);
  return b;
}

std::unique_ptr<LayerSurface> blurred(const LayerSurface& in, PixelBox box, BlurKind kind,
                                      int radius, bool hasAlpha) {
  auto out = LayerSurface::allocate(box.width(), box.height(), "");
  BlurScratch scratch;
  blur(in, box, *out, kind, radius, hasAlpha, plainFilterRows(), scratch);
  return out;
}

TEST(Blurs, BoxRadiusOneOnOneRowAveragesWithTheNeighboursInsideTheBox) {
  // The box leaves out the first and last pixels (1 and 2), which must not count.
  auto in =
      surfaceOf(6, {0xFF000001u, 0xFF00000Au, 0xFF000014u, 0xFF00003Cu, 0xFF000000u, 0xFF000002u});
  for (BlurKind kind : {BlurKind::Box, BlurKind::HorizontalBox}) {
    auto out = blurred(*in, {1, 0, 4, 0}, kind, 1, true);
    EXPECT_EQ(blues(*out), (std::vector<int>{15, 30, 26, 30}));  // (10+20)/2, (10+20+60)/3, ...
  }
}

TEST(Blurs, WeightedKernelHalvesOutwardFromAQuarterOfTheRadius) {
  std::vector<int32_t> weights;
  weightedKernel(4, weights);  // q = 1
  EXPECT_EQ(weights, (std::vector<int32_t>{64, 128, 256, 512, 512, 512, 256, 128, 64}));
  weightedKernel(1, weights);  // q = 0
  EXPECT_EQ(weights, (std::vector<int32_t>{256, 512, 256}));
  weightedKernel(20, weights);  // q = 5: offset -14 weighs 512 >> 9, offset -15 nothing
  EXPECT_EQ(weights[6], 1);
  EXPECT_EQ(weights[5], 0);
}

TEST(Blurs, WeightedWindowsAtTheStartKeepTheOuterWeightsFirst) {
  // Ten pixels, 255 at both ends, radius 4. At the right end the window 5 ... 9 is
  // centred on pixel 9 (weight 512 of 1472); at the left end the window 0 ... 4 weighs
  // its pixels 64, 128, 256, 512, 512, so pixel 0 counts 64 of 1472.
  std::vector<uint32_t> row(10, 0xFF000000u);
  row.front() = row.back() = 0xFF0000FFu;
  auto in = surfaceOf(10, row);
  auto out = blurred(*in, {0, 0, 9, 0}, BlurKind::Weighted, 4, true);
  const std::vector<int> b = blues(*out);
  EXPECT_EQ(b[0], 64 * 255 / 1472);
  EXPECT_EQ(b[9], 512 * 255 / 1472);
  EXPECT_EQ(b[8], 512 * 255 / 1984);  // window 4 ... 9
  // The same along a column.
  auto column = surfaceOf(1, row);
  EXPECT_EQ(blues(*blurred(*column, {0, 0, 0, 9}, BlurKind::Weighted, 4, true)), b);
}

TEST(Blurs, WithoutAlphaTheAlphaIsCopiedAndShadowsKeepOnlyAlpha) {
  auto in = surfaceOf(3, {0x00FFFFFFu, 0xFF000000u, 0x30FFFFFFu});
  auto plain = blurred(*in, {0, 0, 2, 0}, BlurKind::Box, 1, false);
  EXPECT_EQ(plain->argb(0, 0), 0x007F7F7Fu);
  EXPECT_EQ(plain->argb(2, 0), 0x307F7F7Fu);
  auto withAlpha = blurred(*in, {0, 0, 2, 0}, BlurKind::Box, 1, true);
  EXPECT_EQ(withAlpha->argb(0, 0), 0x7F7F7F7Fu);
  for (BlurKind kind : {BlurKind::Shadow, BlurKind::BoxShadow}) {
    auto shadow = blurred(*in, {0, 0, 2, 0}, kind, 1, true);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(shadow->argb(x, 0) & 0xFFFFFF, 0u);
  }
  EXPECT_EQ(blurred(*in, {0, 0, 2, 0}, BlurKind::BoxShadow, 1, true)->argb(1, 0),
            0x65000000u);  // (0+255+48)/3
  // The box shadow of a layer without alpha is the box blur.
  auto noAlphaShadow = blurred(*in, {0, 0, 2, 0}, BlurKind::BoxShadow, 1, false);
  EXPECT_EQ(testing::pixelsOf(*noAlphaShadow), testing::pixelsOf(*plain));
}

TEST(Blurs, AWideRadiusOnAOnePixelLineKeepsThePixel) {
  // Radius 256 over one pixel: its only weight (offset -256) is 0.
  auto in = surfaceOf(1, {0x80402010u});
  EXPECT_EQ(blurred(*in, {0, 0, 0, 0}, BlurKind::Weighted, 256, true)->argb(0, 0), 0x80402010u);
  EXPECT_EQ(blurred(*in, {0, 0, 0, 0}, BlurKind::Box, 256, true)->argb(0, 0), 0x80402010u);
}

// Every kind through each level's rows gives the plain rows' picture, on noise in a box
// that is not the whole layer, for radii that leave no whole window in a row, a few,
// and many.
TEST(Blurs, EveryLevelGivesThePlainPicture) {
  auto in = testing::noise(61, 23, 5);
  const PixelBox box{3, 2, 55, 20};
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    for (BlurKind kind :
         {BlurKind::Weighted, BlurKind::Shadow, BlurKind::Box, BlurKind::BoxShadow}) {
      for (int radius : {1, 3, 8, 30}) {
        for (bool hasAlpha : {false, true}) {
          SCOPED_TRACE(::testing::Message()
                       << "level " << static_cast<int>(level) << ", kind " << static_cast<int>(kind)
                       << ", radius " << radius << ", alpha " << hasAlpha);
          auto expected = blurred(*in, box, kind, radius, hasAlpha);
          auto actual = LayerSurface::allocate(box.width(), box.height(), "");
          BlurScratch scratch;
          blur(*in, box, *actual, kind, radius, hasAlpha, filterRows(level), scratch);
          EXPECT_TRUE(testing::samePixels(*expected, *actual));
        }
      }
    }
  }
}

}  // namespace
}  // namespace vx::effects
