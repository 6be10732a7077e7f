// The five resampling filters called directly: the bicubic kernel, windows that reach
// off the source, flat areas that must stay flat, and the Lanczos filter's sound
// behaviour on whole-factor enlargements.
#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {
namespace {

using testing::pattern;
using testing::solid;
using testing::surfaceOf;

TEST(Resamplers, BicubicKernelIsTheCubicWithAMinusOne) {
  const int32_t* k = bicubicKernel();
  // t = 0, 0.5, 1, 1.5, 2: 256, trunc(256 x 0.625), 0, trunc(256 x -0.125), 0.
  EXPECT_EQ(k[0], 256);
  EXPECT_EQ(k[128], 160);
  EXPECT_EQ(k[256], 0);
  EXPECT_EQ(k[384], -32);
  EXPECT_EQ(k[512], 0);
}

TEST(Resamplers, NearestDoublesAWindowAndClearsWhatLiesOffTheSource) {
  auto src = surfaceOf(3, 2, pattern);
  auto out = LayerSurface::allocate(4, 4, "");
  // Window x 1 ... 2, y 0 ... 1 doubled.
  resampleNearest(*src, {100, 0, 200, 100}, *out, {4, 4});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(out->argb(x, y), pattern(1 + x / 2, y / 2)) << x << "," << y;
  // A window starting two pixels left of the source: those result columns are 0.
  resampleNearest(*src, {-200, 0, 100, 100}, *out, {4, 2});
  EXPECT_EQ(out->argb(0, 0), 0u);
  EXPECT_EQ(out->argb(1, 0), 0u);
  EXPECT_EQ(out->argb(2, 0), pattern(0, 0));
  EXPECT_EQ(out->argb(3, 1), pattern(1, 1));
}

TEST(Resamplers, BilinearOverTheWholeSurfaceAtItsOwnSizeIsACopy) {
  auto src = testing::noise(13, 7, 1);
  auto out = LayerSurface::allocate(13, 7, "");
  for (SimdLevel level : {SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx2}) {
    resampleBilinear(*src, {0, 0, 1200, 600}, *out, {13, 7}, level);
    EXPECT_TRUE(testing::samePixels(*src, *out));
  }
}

TEST(Resamplers, BilinearBlendsInHundredthsAndClearsOffTheSource) {
  auto src = surfaceOf(2, 1, [](int x, int) { return x ? 0xFFC8C8C8u : 0xFF000000u; });
  auto out = LayerSurface::allocate(4, 1, "");
  // Positions -100, -50, 0, 50 (1/100 pixel): two off the source, then 0 and half way.
  resampleBilinear(*src, {-100, 0, 0, 0}, *out, {4, 1}, SimdLevel::Plain);
  EXPECT_EQ(out->argb(0, 0), 0u);
  EXPECT_EQ(out->argb(1, 0), 0u);
  EXPECT_EQ(out->argb(2, 0), 0xFF000000u);
  EXPECT_EQ(out->argb(3, 0), 0xFF646464u);  // 200 x 128 / 256
}

struct FlatCase {
  const char* name;
  int width, height;
};

// A flat picture stays flat through bicubic (weights divided by their sum, taps off
// the source left out) and Lanczos-2 (weights scaled to sum to one).
TEST(Resamplers, FlatPicturesStayFlat) {
  const uint32_t colour = 0xC8643210;
  auto src = solid(7, 5, colour);
  const FlatCase cases[] = {
      {"enlarge", 14, 10}, {"same", 7, 5}, {"reduce", 3, 2}, {"one", 1, 1}, {"wide", 29, 3}};
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = LayerSurface::allocate(c.width, c.height, "");
    resampleBicubic(*src, {0, 0, 600, 400}, *out, {c.width, c.height}, SimdLevel::Plain);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(out->argb(x, y), colour) << "bicubic " << x << "," << y;
    resampleLanczos2(*src, *out, {c.width, c.height}, SimdLevel::Plain);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(out->argb(x, y), colour) << "lanczos " << x << "," << y;
  }
}

TEST(Resamplers, LanczosAtTheSameSizeIsACopyAndWholeFactorEnlargementsLeaveNoGaps) {
  auto src = surfaceOf(9, 6, [](int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 20 + 10) << 8 | (y * 30 + 20));
  });
  auto same = LayerSurface::allocate(9, 6, "");
  resampleLanczos2(*src, *same, {9, 6}, SimdLevel::Plain);
  EXPECT_TRUE(testing::samePixels(*src, *same));
  for (int factor : {2, 3, 4}) {
    SCOPED_TRACE(factor);
    const int w = 9 * factor, h = 6 * factor;
    auto out = LayerSurface::allocate(w, h, "");
    resampleLanczos2(*src, *out, {w, h}, SimdLevel::Plain);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = out->argb(x, y);
        ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
        ASSERT_NE(p & 0xFF, 0u) << x << "," << y;  // every source blue is 20 or more
        ASSERT_NE(p & 0xFF00, 0u) << x << "," << y;
      }
    // The corners line up with the source's.
    EXPECT_EQ(out->argb(0, 0), src->argb(0, 0));
    EXPECT_EQ(out->argb(w - 1, h - 1), src->argb(8, 5));
  }
}

TEST(Resamplers, LanczosOfAOnePixelSourceFillsTheResult) {
  auto src = solid(1, 1, 0xFF102030);
  auto out = LayerSurface::allocate(5, 3, "");
  resampleLanczos2(*src, *out, {5, 3}, SimdLevel::Plain);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out->argb(x, y), 0xFF102030u);
}

TEST(Resamplers, BicubicClearsResultPixelsBeyondTheSource) {
  auto src = solid(4, 4, 0xFFFFFFFF);
  auto out = LayerSurface::allocate(4, 4, "");
  // Window x 2 ... 5: positions 2, 3 on the source, 4 and 5 beyond it.
  resampleBicubic(*src, {200, 0, 500, 300}, *out, {4, 4}, SimdLevel::Plain);
  EXPECT_EQ(out->argb(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(out->argb(1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(out->argb(2, 0), 0u);
  EXPECT_EQ(out->argb(3, 3), 0u);
}

}  // namespace
}  // namespace vx::effects
