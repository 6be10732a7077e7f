// Composing sets: occlusion, clearing, drawing order, nested sets, tone, masks and the
// worker protocol.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "graphics/Compositor.h"
#include "graphics/ObjectTrees.h"

namespace vx {
namespace {

// Fixture for single-set tests on a 32 x 16 screen, using the Plain level. It builds layers
// through add, composes through compose, and reads screen pixels back through at.
class ComposeTest : public ::testing::Test {
 protected:
  ComposeTest() : compositor(SimdLevel::Plain, 2) {
    // The dirty state is reset after the screen is set up, so each test starts with nothing to
    // compose. SetThatIsNotDirtyIsNotRecomposed relies on this.
    EXPECT_TRUE(trees.setupScreen(32, 16));
    resetDirtyState(trees.layers);
  }

  // Creates a node at path with the given drawing key and, when isSet is true, makes it a set. It
  // gives the node a layer record and a w x h surface filled with argb, then places the layer at
  // x, y. Callers then change alpha, tone, mask and the like on the returned layer.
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
  // Plain layers are looked up with kind 0; the nested-set test looks its set up with kind 1.
  ObjectNode& node(const std::string& path, int kind = 0) { return *trees.layers.find(path, kind); }
  // The failure is copied into lastFailure, so a test can check its message after compose returns
  // false.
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
  // A tone of 0 means drawing this layer would set adjusted, so adjusted staying false shows the
  // covered layer was skipped.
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
  // Only this rectangle is dirty. Probes just outside it must keep the 0xDEADBEEF fill, and
  // present must report exactly this rectangle.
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
  // This layer has the same key 5 and overlaps columns 4 to 7, where only creation order decides
  // which one shows.
  add("W0/second", 8, 8, 4, 0, 0xFF00FF00, 5);
  markSetDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(5, 1), 0xFF00FF00u);  // the later one on top
  EXPECT_EQ(at(2, 1), 0xFF0000FFu);
}

TEST_F(ComposeTest, HiddenAndTransparentLayersAreSkipped) {
  add("W0/base", 32, 16, 0, 0, 0xFF101010);
  // Either of these full-screen white layers would hide base if drawn, so base showing proves both
  // were skipped.
  add("W0/hidden", 32, 16, 0, 0, 0xFFFFFFFF).visible = false;
  add("W0/clear", 32, 16, 0, 0, 0xFFFFFFFF).alpha = 0;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(3, 3), 0xFF101010u);
}

TEST_F(ComposeTest, NestedSetComposesItselfAndIsDrawnAtItsPosition) {
  // This set sits at 20, 4, so the inner layer at 2, 2 lands on screen pixel 22, 6. The set's
  // pixel 1, 1 shows as screen pixel 21, 5.
  add("W0/group", 8, 8, 20, 4, 0, 0, true);
  add("W0/group/inner", 4, 4, 2, 2, 0xFF445566);
  // Only the inner layer is marked dirty, and the set and the screen still get recomposed.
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
  // The mask is hidden and is used only through shown.maskName.
  mask.visible = false;
  mask.source->setArgb(0, 0, 0xFF00007F);  // blue 127
  mask.source->setArgb(1, 0, 0xFF000080);  // blue 128
  Layer& shown = add("W0/shown", 2, 1, 0, 0, 0xFFFFFFFF);
  shown.maskName = "mask";
  // Progress 128 with softness 256 gives the hard edge that the mask table tests describe, so blue
  // 127 hides the pixel and blue 128 shows it.
  shown.maskProgress = 128;
  shown.maskSoftness = 256;
  markSetWholeDirty(trees.layers.top());
  ASSERT_TRUE(compose());
  EXPECT_EQ(at(0, 0), 0xFF000000u);
  EXPECT_EQ(at(1, 0), 0xFFFFFFFFu);
}

TEST_F(ComposeTest, MaskOfAnotherSizeFailsWith100310) {
  // This mask is 3 x 1 while the masked layer is 2 x 1, which makes composing fail.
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
  // Frame 3 is passed so the check on transformStamp can show which frame made the adjusted copy.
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

// A busy scene (every blend mode, layer alpha, per-pixel alpha, tone, masks, a nested
// set, layers hanging over the edges) composed one draw after another on the calling
// thread, and in bands on pools of one to four workers: the same bytes.
TEST(ComposeBands, GiveTheBytesOfDrawingOneLayerAfterAnother) {
  const int w = 96, h = 80;
  std::vector<uint32_t> reference;
  // The rounds run in order, so workers 0 fills reference before any pool round is compared with
  // it.
  for (int workers : {0, 1, 2, 3, 4}) {
    ObjectTrees trees;
    ASSERT_TRUE(trees.setupScreen(w, h));
    // Each round reseeds with 11, so every round builds the same scene.
    std::mt19937 rng(11);
    auto add = [&](const std::string& path, int lw, int lh, int64_t key,
                   bool isSet = false) -> Layer& {
      ObjectNode* node = trees.layers.create(path, isSet, key);
      Layer& layer = makeLayerRecord(*node);
      EXPECT_TRUE(layer.allocateSurface(lw, lh, path));
      auto* words = reinterpret_cast<uint32_t*>(layer.source->data());
      for (int i = 0; i < lw * lh; ++i) words[i] = rng();
      // Positions range from -10 to w + 9 (or h + 9), so some layers hang over each edge.
      layer.x = static_cast<int64_t>(rng() % (w + 20)) - 10;
      layer.y = static_cast<int64_t>(rng() % (h + 20)) - 10;
      return layer;
    };
    add("W0/bg", w, h, 0).x = 7;  // leaves a strip to clear
    for (int i = 0; i < 40; ++i) {
      Layer& l = add("W0/l" + std::to_string(i), 5 + static_cast<int>(rng() % 40),
                     3 + static_cast<int>(rng() % 30), 1 + i);
      // The blend value steps through 0 to 18 across the layers.
      l.blend = static_cast<uint8_t>(i % 19);
      l.hasAlpha = i % 3 != 0;
      // Every fourth layer has alpha 256; the others get 40 to 239.
      l.alpha = static_cast<int16_t>(i % 4 == 0 ? 256 : 40 + rng() % 200);
      if (i % 7 == 0) l.tone = 0x40C0A0;
      if (i % 5 == 0) {
        // The mask is the same size as its layer, which avoids the size failure that
        // MaskOfAnotherSizeFailsWith100310 shows.
        Layer& mask = add("W0/m" + std::to_string(i), l.width, l.height, 0);
        mask.visible = false;
        l.maskName = "m" + std::to_string(i);
        l.maskProgress = static_cast<int16_t>(60 + i);
        l.maskSoftness = static_cast<int16_t>(i % 10 == 0 ? 256 : 32);
      }
    }
    Layer& nested = add("W0/set", 40, 30, 20, true);
    nested.alpha = 180;
    for (int i = 0; i < 6; ++i) add("W0/set/c" + std::to_string(i), 20, 12, i).hasAlpha = true;
    // The reference round still builds a compositor with one worker. Its huge inline threshold
    // keeps the work on the calling thread, and a threshold of 0 sends the other rounds to their
    // pools.
    Compositor compositor(SimdLevel::Plain, std::max(workers, 1));
    compositor.setInlinePixels(workers == 0 ? int64_t{1} << 40 : 0);
    markSetWholeDirty(trees.layers.top());
    ASSERT_TRUE(compositor.composeSet(trees.layers, trees.layers.top(), 1));
    const auto* words = reinterpret_cast<const uint32_t*>(trees.screen().source->data());
    std::vector<uint32_t> composed(words, words + w * h);
    if (workers == 0)
      reference = composed;
    else
      EXPECT_EQ(composed, reference) << workers << " workers";
  }
}

TEST(WorkerPool, OneWorkerStillRunsEveryJobOffTheCallingThread) {
  auto pool = WorkerPool::start(1);
  ASSERT_TRUE(pool);
  struct Seen {
    std::thread::id thread;
    int first = -1, end = -1;
  } seen;
  // Ten rows on one worker arrive as a single job covering 0 to 10, run on worker 0 and not on the
  // calling thread.
  pool->run(
      JobCode::DrawOpaque, 10,
      [](const void* c, int first, int end, int) {
        // The context travels as const void*, so the callback casts away const to record what it
        // saw.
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
  // Fifty rounds of 100 rows; each row counting exactly 50 shows that no row was skipped or run
  // twice across the three workers.
  for (int round = 0; round < 50; ++round)
    pool->run(
        JobCode::DrawOpaque, 100,
        [](const void* c, int first, int end, int) {
          auto& h = *static_cast<std::vector<int>*>(const_cast<void*>(c));
          for (int r = first; r < end; ++r) ++h[r];
        },
        &hits);
  for (int h : hits) EXPECT_EQ(h, 50);
  // Per these expectations, 8 gives 4 threads and 2 gives 2 when the flag is true; a false flag or
  // 0 gives 1.
  EXPECT_EQ(WorkerPool::threadCountFor(8, true), 4);
  EXPECT_EQ(WorkerPool::threadCountFor(2, true), 2);
  EXPECT_EQ(WorkerPool::threadCountFor(8, false), 1);
  EXPECT_EQ(WorkerPool::threadCountFor(0, true), 1);
}

TEST(ClipDraw, IntersectsInSixtyFourBits) {
  // The layer starts 5 pixels left of the clip, so its columns 5 to 9 land at destination column
  // 0. At y 3 it keeps 5 of its 10 rows.
  const DrawGeometry g = clipDraw(-5, 3, 10, 10, {0, 0, 7, 7});
  EXPECT_EQ(g.sourceX, 5);
  EXPECT_EQ(g.sourceY, 0);
  EXPECT_EQ(g.destinationX, 0);
  EXPECT_EQ(g.destinationY, 3);
  EXPECT_EQ(g.width, 5);
  EXPECT_EQ(g.height, 5);
  // A position of 2 to the 40th cannot fit in 32 bits, and the clip must still come out empty.
  EXPECT_TRUE(clipDraw(int64_t{1} << 40, 0, 10, 10, {0, 0, 7, 7}).empty());
}

}  // namespace
}  // namespace vx
