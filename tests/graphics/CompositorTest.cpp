// Composing sets: occlusion, clearing, drawing order, nested sets, tone, masks and the
// worker protocol.
#include <gtest/gtest.h>

#include <thread>

#include "graphics/Compositor.h"
#include "graphics/ObjectTrees.h"

namespace vx {
namespace {

class ComposeTest : public ::testing::Test {
 protected:
  ComposeTest() : compositor(SimdLevel::Plain, 2) {
    EXPECT_TRUE(trees.setupScreen(32, 16));
    resetDirtyState(trees.layers);
  }

  Layer& add(const std::string& path, int w, int h, int64_t x, int64_t y, uint32_t argb,
             int64_t key = 0, bool isSet = false) {
    ObjectNode* node = trees.layers.create(path, isSet, key);
    Layer& layer = makeLayerRecord(*node);
    EXPECT_TRUE(layer.allocateSurface(w, h, path));
    layer.source->fill(argb);
    layer.x = x;
    layer.y = y;
    return layer;
  }
  ObjectNode& node(const std::string& path, int kind = 0) { return *trees.layers.find(path, kind); }
  bool compose(int64_t frame = 1) {
    Failure failure;
    const bool ok = compositor.composeSet(trees.layers, trees.layers.top(), frame, &failure);
    lastFailure = failure;
    return ok;
  }
  uint32_t at(int x, int y) { return trees.screen().source->argb(x, y); }

  ObjectTrees trees;
  Compositor compositor;
  Failure lastFailure;
};

TEST_F(ComposeTest, OpaqueFullSizeLayerHidesEverythingBelowWithoutClearing) {
  Layer& below = add("W0/below", 32, 16, 0, 0, 0xFF0000FF);
  below.tone = 0;  // drawing it would make its adjusted copy
  add("W0/top", 32, 16, 0, 0, 0xFF00FF00);
  markSetDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(at(31, 15), 0xFF00FF00u);
  EXPECT_FALSE(below.adjusted);  // never drawn
}

TEST_F(ComposeTest, UncoveredDirtyRectangleIsClearedBeforeDrawing) {
  trees.screen().source->fill(0xDEADBEEF);
  add("W0/small", 4, 4, 10, 4, 0xFF112233);
  mergeIntoSet(trees.screen(), {8, 2, 20, 10});
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(8, 2), 0u);            // inside the dirty rectangle: cleared
  EXPECT_EQ(at(11, 5), 0xFF112233u);  // the layer
  EXPECT_EQ(at(7, 2), 0xDEADBEEFu);   // outside: untouched
  EXPECT_EQ(at(8, 11), 0xDEADBEEFu);
  EXPECT_EQ(trees.screen().present, (PixelRect{8, 2, 20, 10}));
}

TEST_F(ComposeTest, EqualKeysDrawInCreationOrder) {
  add("W0/first", 8, 8, 0, 0, 0xFF0000FF, 5);
  add("W0/second", 8, 8, 4, 0, 0xFF00FF00, 5);
  markSetDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(5, 1), 0xFF00FF00u);  // the later one on top
  EXPECT_EQ(at(2, 1), 0xFF0000FFu);
}

TEST_F(ComposeTest, HiddenAndTransparentLayersAreSkipped) {
  add("W0/base", 32, 16, 0, 0, 0xFF101010);
  add("W0/hidden", 32, 16, 0, 0, 0xFFFFFFFF).visible = false;
  add("W0/clear", 32, 16, 0, 0, 0xFFFFFFFF).alpha = 0;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(3, 3), 0xFF101010u);
}

TEST_F(ComposeTest, NestedSetComposesItselfAndIsDrawnAtItsPosition) {
  add("W0/group", 8, 8, 20, 4, 0, 0, true);
  add("W0/group/inner", 4, 4, 2, 2, 0xFF445566);
  markLayerDirty(node("W0/group/inner"));
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(22, 6), 0xFF445566u);
  EXPECT_EQ(at(21, 5), 0u);  // the set's own cleared pixels
  EXPECT_EQ(layerOf(&node("W0/group", 1))->source->argb(2, 2), 0xFF445566u);
}

TEST_F(ComposeTest, AlphaLayerBlendsOverTheOneBelow) {
  add("W0/base", 32, 16, 0, 0, 0xFF000000);
  Layer& glass = add("W0/glass", 32, 16, 0, 0, 0x7FFFFFFF);
  glass.hasAlpha = true;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  // 0 + floor(255 * 128 / 256) = 127 per colour byte; the destination alpha is kept.
  EXPECT_EQ(at(0, 0), 0xFF7F7F7Fu);
}

TEST_F(ComposeTest, HardMaskAtHalfProgressShowsPixelsWithBlueFrom128) {
  add("W0/base", 32, 16, 0, 0, 0xFF000000);
  Layer& mask = add("W0/mask", 2, 1, 0, 0, 0);
  mask.visible = false;
  mask.source->setArgb(0, 0, 0xFF00007F);  // blue 127
  mask.source->setArgb(1, 0, 0xFF000080);  // blue 128
  Layer& shown = add("W0/shown", 2, 1, 0, 0, 0xFFFFFFFF);
  shown.maskName = "mask";
  shown.maskProgress = 128;
  shown.maskSoftness = 256;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(0, 0), 0xFF000000u);
  EXPECT_EQ(at(1, 0), 0xFFFFFFFFu);
}

TEST_F(ComposeTest, MaskOfAnotherSizeFailsWith100310) {
  add("W0/mask", 3, 1, 0, 0, 0).visible = false;
  Layer& shown = add("W0/shown", 2, 1, 0, 0, 0xFFFFFFFF);
  shown.maskName = "mask";
  shown.maskProgress = 100;
  markSetWholeDirty(trees.layers.top());
  EXPECT_FALSE(compose());
  EXPECT_EQ(lastFailure.message, 100310);
}

TEST_F(ComposeTest, ToneZeroDrawsBlackAndWhiteToneWhite) {
  add("W0/dark", 16, 16, 0, 0, 0xFF3366AA).tone = 0;
  add("W0/light", 16, 16, 16, 0, 0xFF3366AA).tone = 0xFFFFFF;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose(3));
  EXPECT_EQ(at(1, 1), 0xFF000000u);
  EXPECT_EQ(at(20, 1), 0xFFFFFFFFu);
  EXPECT_EQ(layerOf(&node("W0/dark"))->transformStamp, 3);
}

TEST_F(ComposeTest, SetThatIsNotDirtyIsNotRecomposed) {
  add("W0/base", 32, 16, 0, 0, 0xFF123456);
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(0, 0), 0u);
}

TEST(WorkerPool, OneWorkerStillRunsEveryJobOffTheCallingThread) {
  auto pool = WorkerPool::start(1);
  ASSERT_TRUE(pool);
  struct Seen {
    std::thread::id thread;
    int first = -1, end = -1;
  } seen;
  pool->run(JobCode::DrawOpaque, 10,
            [](const void* c, int first, int end, int) {
              auto& s = *static_cast<Seen*>(const_cast<void*>(c));
              s.thread = std::this_thread::get_id();
              s.first = first;
              s.end = end;
            },
            &seen);
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.thread, pool->threadId(0));
  EXPECT_EQ(seen.first, 0);
  EXPECT_EQ(seen.end, 10);
  EXPECT_EQ(pool->jobsRun(0), 1u);
}

TEST(WorkerPool, RowsAreSplitEvenlyAndEveryRowRunsOnce) {
  auto pool = WorkerPool::start(3);
  ASSERT_TRUE(pool);
  std::vector<int> hits(100, 0);
  for (int round = 0; round < 50; ++round)
    pool->run(JobCode::DrawOpaque, 100,
              [](const void* c, int first, int end, int) {
                auto& h = *static_cast<std::vector<int>*>(const_cast<void*>(c));
                for (int r = first; r < end; ++r) ++h[r];
              },
              &hits);
  for (int h : hits) EXPECT_EQ(h, 50);
  EXPECT_EQ(WorkerPool::threadCountFor(8, true), 4);
  EXPECT_EQ(WorkerPool::threadCountFor(2, true), 2);
  EXPECT_EQ(WorkerPool::threadCountFor(8, false), 1);
  EXPECT_EQ(WorkerPool::threadCountFor(0, true), 1);
}

TEST(ClipDraw, IntersectsInSixtyFourBits) {
  const DrawGeometry g = clipDraw(-5, 3, 10, 10, {0, 0, 7, 7});
  EXPECT_EQ(g.sourceX, 5);
  EXPECT_EQ(g.sourceY, 0);
  EXPECT_EQ(g.destinationX, 0);
  EXPECT_EQ(g.destinationY, 3);
  EXPECT_EQ(g.width, 5);
  EXPECT_EQ(g.height, 5);
  EXPECT_TRUE(clipDraw(int64_t{1} << 40, 0, 10, 10, {0, 0, 7, 7}).empty());
}

}  // namespace
}  // namespace vx
