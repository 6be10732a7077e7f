// The bicubic resampler at every processor level gives the plain level's bytes: on
// noise (the largest overshoots, so clamping and negative sums are exercised), for
// enlargements, reductions, windows hanging off the source on either side, sources
// narrower than the four taps, and result widths that leave odd pixels for the tails.
#include <gtest/gtest.h>

#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {
namespace {

struct BicubicCase {
  const char* name;
  int sourceWidth, sourceHeight;
  SourceWindow window;
  ResultSize size;
};

TEST(BicubicRows, EveryLevelGivesThePlainBytes) {
  const BicubicCase cases[] = {
      {"enlarge", 13, 9, {0, 0, 1200, 800}, {37, 23}},
      {"reduce", 13, 9, {0, 0, 1200, 800}, {5, 4}},
      {"same size", 16, 8, {0, 0, 1500, 700}, {16, 8}},
      {"window off both sides", 13, 9, {-300, -200, 1500, 1000}, {31, 17}},
      {"window inside", 13, 9, {250, 150, 880, 640}, {19, 21}},
      {"one column", 1, 9, {0, 0, 0, 800}, {7, 7}},
      {"three columns", 3, 4, {0, 0, 200, 300}, {9, 19}},
  };
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    for (const BicubicCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at level " << static_cast<int>(level));
      auto source = testing::noise(c.sourceWidth, c.sourceHeight, 11);
      auto expected = LayerSurface::allocate(c.size.width, c.size.height, "");
      auto actual = LayerSurface::allocate(c.size.width, c.size.height, "");
      resampleBicubic(*source, c.window, *expected, c.size, SimdLevel::Plain);
      resampleBicubic(*source, c.window, *actual, c.size, level);
      EXPECT_TRUE(testing::samePixels(*expected, *actual));
    }
  }
}

}  // namespace
}  // namespace vx::effects
