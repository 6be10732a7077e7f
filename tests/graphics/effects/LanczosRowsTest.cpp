// The Lanczos-2 row routines: every vector level gives the plain level's bytes
// through the whole resampling, on random pictures enlarged and reduced, at widths
// that leave register tails, and on sources narrower than the kernel (taps mirrored
// past the far edge and held there).
#include <gtest/gtest.h>

#include <string>

#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {
namespace {

struct LanczosCase {
  int sourceWidth, sourceHeight, resultWidth, resultHeight;
};

// Random pixels (any alpha, so ringing drives channels past both ends and alphas land
// on either side of 252).
TEST(LanczosRows, EveryLevelGivesThePlainBytes) {
  const LanczosCase cases[] = {
      {1, 1, 5, 3},      // one pixel: every tap held on it
      {2, 3, 7, 9},      // narrower than the kernel
      {3, 2, 1, 1},      // a one-pixel result
      {13, 7, 37, 25},   // odd widths, tails of every register width
      {37, 25, 13, 7},   // reducing: windows wider than one group of taps
      {64, 48, 96, 72},  // 1.5 times, as 720p to 1080p
      {16, 8, 32, 16},   // exact multiples of the register widths
      {300, 4, 7, 2},    // heavy reduction: long windows
      {5, 40, 17, 3},   {1, 5, 9, 1},
  };
  const std::vector<SimdLevel> levels = {SimdLevel::Sse2, SimdLevel::Avx2};
  uint32_t seed = 1;
  for (const LanczosCase& c : cases) {
    auto source = testing::noise(c.sourceWidth, c.sourceHeight, seed++);
    auto expected = LayerSurface::allocate(c.resultWidth, c.resultHeight, "");
    resampleLanczos2(*source, *expected, {c.resultWidth, c.resultHeight}, SimdLevel::Plain);
    for (SimdLevel level : levels) {
      if (!cpuSupports(probeCpu(), level)) continue;
      SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " to " +
                   std::to_string(c.resultWidth) + "x" + std::to_string(c.resultHeight) + ", " +
                   std::string(simdLevelName(level)));
      auto actual = LayerSurface::allocate(c.resultWidth, c.resultHeight, "");
      resampleLanczos2(*source, *actual, {c.resultWidth, c.resultHeight}, level);
      EXPECT_EQ(testing::pixelsOf(*actual), testing::pixelsOf(*expected));
    }
  }
}

// A flat picture keeps its colour at every level; an alpha of 252 stays, 253 becomes
// opaque.
TEST(LanczosRows, FlatPicturesKeepTheirColourAndNearlyOpaqueBecomesOpaque) {
  const struct {
    uint32_t source, result;
  } colours[] = {{0xFC804020, 0xFC804020}, {0xFD804020, 0xFF804020}};
  for (SimdLevel level : {SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    SCOPED_TRACE(std::string(simdLevelName(level)));
    for (const auto& colour : colours) {
      auto out = LayerSurface::allocate(23, 5, "");
      resampleLanczos2(*testing::solid(11, 6, colour.source), *out, {23, 5}, level);
      for (uint32_t p : testing::pixelsOf(*out)) ASSERT_EQ(p, colour.result);
    }
  }
}

}  // namespace
}  // namespace vx::effects
