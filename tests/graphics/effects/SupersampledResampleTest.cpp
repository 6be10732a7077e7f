// The supersampled bilinear filter on the worker pool: the same bytes whatever the
// number of workers, flat areas kept, rows and columns off the source cleared.
#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {
namespace {

TEST(SupersampledResample, EveryPoolSizeGivesTheSameBytes) {
  auto src = testing::noise(37, 23, 7);
  std::unique_ptr<LayerSurface> first;
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    auto pool = WorkerPool::start(threads);
    ASSERT_TRUE(pool);
    auto out = LayerSurface::allocate(50, 31, "");
    resampleSupersampled(*pool, *src, {0, 0, 3600, 2200}, *out, {50, 31}, 5000, 3100);
    if (!first)
      first = std::move(out);
    else
      EXPECT_TRUE(testing::samePixels(*first, *out));
  }
}

TEST(SupersampledResample, AFlatPictureStaysFlatAndOffSourceIsCleared) {
  auto src = testing::solid(8, 8, 0x80402010);
  auto pool = WorkerPool::start(2);
  ASSERT_TRUE(pool);
  auto out = LayerSurface::allocate(12, 12, "");
  resampleSupersampled(*pool, *src, {0, 0, 700, 700}, *out, {12, 12}, 1200, 1200);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(out->argb(x, y), 0x80402010u) << x << "," << y;
  // A window beginning four pixels left of the source and above it.
  resampleSupersampled(*pool, *src, {-400, -400, 700, 700}, *out, {12, 12}, 1200, 1200);
  EXPECT_EQ(out->argb(0, 5), 0u);
  EXPECT_EQ(out->argb(5, 0), 0u);
  EXPECT_EQ(out->argb(11, 11), 0x80402010u);
}

}  // namespace
}  // namespace vx::effects
