// Presenting a window's set: 1:1 with the recomposed area, scaled, or black.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/ObjectTrees.h"
#include "graphics/Presenter.h"
#include "resources/Settings.h"

namespace vx {
namespace {

// With the display the same size as the set, `present` hands out the set's own pixel buffer, and
// its pitch is 40 * 4 = 160. The first call covers the whole set. Then the merged inclusive
// rectangle {5, 6, 9, 7} turns into x 5, y 6, width 9 - 5 + 1 = 5 and height 2. With nothing
// merged, the dirty area is empty.
TEST(Presenter, OneToOneShowsTheSetAndRefreshesOnlyThePresentRectangle) {
  ObjectTrees trees;
  ASSERT_TRUE(trees.setupScreen(40, 20));
  Compositor compositor(SimdLevel::Plain, 1);
  Presenter presenter;
  ASSERT_TRUE(presenter.setDisplaySize(40, 20));
  ASSERT_TRUE(compositor.composeSet(trees.layers, trees.layers.top(), 1));
  PresentedPicture first = presenter.present(compositor, &trees.screen(), {});
  EXPECT_EQ(first.picture.pixels, trees.screen().source->data());
  EXPECT_EQ(first.picture.pitch, 160);
  EXPECT_EQ(first.dirty.width, 40);  // first sight of the set: all of it

  resetDirtyState(trees.layers);
  mergeIntoSet(trees.screen(), {5, 6, 9, 7});
  ASSERT_TRUE(compositor.composeSet(trees.layers, trees.layers.top(), 2));
  PresentedPicture second = presenter.present(compositor, &trees.screen(), {});
  EXPECT_EQ(second.dirty.x, 5);
  EXPECT_EQ(second.dirty.y, 6);
  EXPECT_EQ(second.dirty.width, 5);
  EXPECT_EQ(second.dirty.height, 2);

  resetDirtyState(trees.layers);
  EXPECT_TRUE(presenter.present(compositor, &trees.screen(), {}).dirty.empty());
}

// With `multiThreadedDrawing` off, the started pool has one thread. An 8 by 4 set on a 16 by 8
// display is scaled twice over, and the dirty area covers all 8 rows. The pixel at 15, 7 is read
// at `pitch` * 7 + 15 * 4 and holds the fill colour.
TEST(Presenter, ComposeAndPresentOneWindowFrame) {
  ObjectTrees trees;
  ASSERT_TRUE(trees.setupScreen(8, 4));
  ObjectNode* bg = trees.layers.create("W0/bg", false, 0);
  Layer& layer = makeLayerRecord(*bg);
  ASSERT_TRUE(layer.allocateSurface(8, 4, "bg"));
  layer.source->fill(0xFF336699);
  markLayerDirty(*bg);
  resources::MachineSettings settings;
  settings.multiThreadedDrawing = false;
  auto started = Compositor::start(settings, 8);
  ASSERT_TRUE(started);
  Compositor* compositor = started->get();
  EXPECT_EQ(compositor->pool().threadCount(), 1);
  Presenter presenter;
  ASSERT_TRUE(presenter.setDisplaySize(16, 8));  // scaled 2x
  PresentedPicture picture;
  ASSERT_TRUE(
      composeAndPresent(*compositor, trees.layers, &trees.layers.top(), 1, presenter, {}, picture));
  EXPECT_EQ(picture.picture.width, 16);
  EXPECT_EQ(picture.dirty.height, 8);
  uint32_t pixel;
  std::memcpy(&pixel, picture.picture.pixels + picture.picture.pitch * 7 + 15 * 4, 4);
  EXPECT_EQ(pixel, 0xFF336699u);
}

// A null set and a set that is not visible both give a black picture one pixel wide, whose fourth
// byte is 0xFF.
TEST(Presenter, NoSetOrHiddenSetShowsBlack) {
  Compositor compositor(SimdLevel::Plain, 1);
  Presenter presenter;
  EXPECT_TRUE(presenter.present(compositor, nullptr, {}).black);
  Layer hidden;
  hidden.allocateSurface(4, 4, "h");
  hidden.visible = false;
  const PresentedPicture p = presenter.present(compositor, &hidden, {});
  EXPECT_TRUE(p.black);
  EXPECT_EQ(p.picture.width, 1);
  EXPECT_EQ(p.picture.pixels[3], 0xFF);
}

// The display width is refused above 8192 with the same message, 100010, as an over-wide surface.
TEST(Presenter, DisplayWiderThan8192IsRefused) {
  Presenter presenter;
  const Status sized = presenter.setDisplaySize(8193, 10);
  ASSERT_FALSE(sized);
  EXPECT_EQ(sized.failure().message, 100010);
}

// With default options, a 2 by 2 source on a 4 by 4 output picks whole source pixels: output x 1
// comes from source x 0, and x 2 from source x 1. `scaleWeight` turns a percentage into about
// percent * 2.56. Sharpening moves the weight away from 128 by a factor of 1.25 and clamps it to 0
// to 255, so 0 gives 128 - 160, which clamps to 0.
TEST(Scaler, NearestPicksSourcePixelsAndSharpeningRemapsWeights) {
  auto source = LayerSurface::allocate(2, 2, "s");
  source->setArgb(0, 0, 1);
  source->setArgb(1, 0, 2);
  source->setArgb(0, 1, 3);
  source->setArgb(1, 1, 4);
  auto pool = WorkerPool::start(2);
  auto out = LayerSurface::allocate(4, 4, "o");
  scaleSurface(*pool, SimdLevel::Plain, *source, out->data(), 4, 4, out->pitch(), {});
  EXPECT_EQ(out->argb(1, 1), 1u);
  EXPECT_EQ(out->argb(2, 1), 2u);
  EXPECT_EQ(out->argb(3, 3), 4u);
  EXPECT_EQ(scaleWeight(50, false), 128);
  EXPECT_EQ(scaleWeight(50, true), 128);
  EXPECT_EQ(scaleWeight(25, false), 64);
  EXPECT_EQ(scaleWeight(25, true), 48);   // 128 + (-64 * 1.25)
  EXPECT_EQ(scaleWeight(99, true), 255);  // 253 -> 284, clamped
  EXPECT_EQ(scaleWeight(0, true), 0);
}

// Each vector routine must give the same bytes as the plain one. The test uses start offsets 0, 1
// and 5, for starts that are not aligned, and the weights 0 and 255 at both ends of the range.
TEST(Scaler, VectorRowsGiveThePlainBytes) {
  std::vector<uint8_t> top(203), bottom(203), a(203), b(203);
  for (size_t i = 0; i < top.size(); ++i) {
    top[i] = static_cast<uint8_t>(i * 37);
    bottom[i] = static_cast<uint8_t>(255 - i * 11);
  }
  // 23 destination pixels sampled from the 50 pixels of `top`.
  std::vector<int32_t> first(23), second(23);
  // Each pair word holds the same number, i * 11 mod 256, in both 16-bit halves; for example, i =
  // 3 gives 33 * 0x10001 = 0x00210021.
  std::vector<uint32_t> pairs(23);
  for (int i = 0; i < 23; ++i) {
    // The second index is clamped to 49 so it stays inside the 50 pixels; for example, i = 4 gives
    // first 148 mod 50 = 48 and second 49.
    first[i] = (i * 37) % 50;
    second[i] = std::min(first[i] + 1, 49);
    pairs[i] = static_cast<uint32_t>(i * 11 % 256) * 0x10001u;
  }
  const RowSamples xs{first.data(), second.data(), pairs.data(), 23};
  // Levels this CPU lacks are skipped, so on such a machine only the plain routines run.
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    const ScaleRoutineSet& set = scaleRoutines(level);
    for (int f : {0, 1, 77, 128, 255})
      for (int start : {0, 1, 5}) {
        lerpRowsPlain(a.data(), top.data() + start, bottom.data() + start, f, 197);
        set.lerpRows(b.data(), top.data() + start, bottom.data() + start, f, 197);
        ASSERT_EQ(a, b) << simdLevelName(level) << " f " << f;
      }
    // The horizontal blend and the nearest pick read the same 23 samples and are compared byte for
    // byte with the plain results.
    blendRowPlain(a.data(), top.data(), xs);
    set.blendRow(b.data(), top.data(), xs);
    ASSERT_EQ(a, b) << simdLevelName(level) << " horizontal";
    pickRowPlain(a.data(), top.data(), xs);
    set.pickRow(b.data(), top.data(), xs);
    ASSERT_EQ(a, b) << simdLevelName(level) << " nearest";
  }
}

}  // namespace
}  // namespace vx
