// Rotations called directly: equal angles, exact right-angle turns (even sizes
// included), the transparent bands of a quarter turn of a wide layer, and the three
// samplings agreeing where they must.
#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Rotation.h"

namespace vx::effects {
namespace {

using testing::pattern;
using testing::surfaceOf;

constexpr RotationSampling kSamplings[] = {RotationSampling::NearestChecked,
                                           RotationSampling::NearestSpans,
                                           RotationSampling::Interpolated};

std::unique_ptr<LayerSurface> rotated(const LayerSurface& src, int64_t degrees,
                                      RotationSampling sampling) {
  auto out = LayerSurface::allocate(src.width(), src.height(), "");
  out->fill(0x12345678);  // every pixel must be written
  rotate(src, *out, degrees, sampling);
  return out;
}

TEST(Rotation, AnglesAreReducedIntoOneTurn) {
  const std::pair<int64_t, int> cases[] = {{0, 0},   {360, 0},  {-90, 270},
                                           {725, 5}, {-360, 0}, {-1, 359}};
  for (auto [degrees, reduced] : cases) EXPECT_EQ(reducedAngle(degrees), reduced) << degrees;
  auto src = surfaceOf(7, 4, pattern);
  for (RotationSampling s : kSamplings) {
    EXPECT_TRUE(testing::samePixels(*rotated(*src, 360, s), *src));
    EXPECT_TRUE(testing::samePixels(*rotated(*src, -90, s), *rotated(*src, 270, s)));
  }
}

TEST(Rotation, AHalfTurnOfAnEvenSizedLayerMirrorsBothWaysWithNothingLost) {
  auto src = surfaceOf(6, 4, pattern);
  for (RotationSampling s : kSamplings) {
    auto out = rotated(*src, 180, s);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        ASSERT_EQ(out->argb(x, y), pattern(5 - x, 3 - y)) << x << "," << y;
  }
}

TEST(Rotation, AQuarterTurnOfAWideLayerLeavesTransparentBands) {
  auto src = surfaceOf(6, 4, pattern);
  for (RotationSampling s : kSamplings) {
    auto out = rotated(*src, 90, s);
    for (int y = 0; y < 4; ++y) {
      // Clockwise: the picture's left column becomes its top row; it stands 4 wide
      // in the middle of the 6 columns.
      EXPECT_EQ(out->argb(0, y), 0u);
      EXPECT_EQ(out->argb(5, y), 0u);
      for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(out->argb(x, y), pattern(y + 1, 4 - x)) << x << "," << y;
    }
  }
}

TEST(Rotation, SpansAndPerSampleChecksGiveTheSamePixelsAtEveryAngle) {
  // Long thin layers have rows that miss the source entirely, on either side.
  const std::pair<int, int> sizes[] = {{9, 5}, {40, 2}, {2, 40}, {1, 1}};
  for (auto [width, height] : sizes) {
    auto src = testing::noise(width, height, 3);
    for (int degrees = -30; degrees < 360; degrees += 7) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " +
                   std::to_string(degrees));
      EXPECT_TRUE(testing::samePixels(*rotated(*src, degrees, RotationSampling::NearestChecked),
                                      *rotated(*src, degrees, RotationSampling::NearestSpans)));
      rotated(*src, degrees, RotationSampling::Interpolated);  // stays inside its rows
    }
  }
}

TEST(Rotation, TheInterpolatedTurnBlendsInsideAndClearsOutside) {
  auto src = testing::solid(16, 16, 0xFF808080);
  auto out = rotated(*src, 45, RotationSampling::Interpolated);
  EXPECT_EQ(out->argb(8, 8), 0xFF808080u);  // a flat middle stays flat
  EXPECT_EQ(out->argb(0, 0), 0u);           // a corner turned out of the picture
  EXPECT_EQ(out->argb(15, 15), 0u);
}

}  // namespace
}  // namespace vx::effects
