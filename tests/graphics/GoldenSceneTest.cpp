// Small composed scenes compared with golden PNGs, at every processor level the
// machine has (all levels must give the same picture).
#include <gtest/gtest.h>

#include "graphics/Compositor.h"
#include "graphics/ObjectTrees.h"
#include "graphics/Presenter.h"
#include "support/GoldenPng.h"

namespace vx {
namespace {

// Creates the node in the layer tree, attaches a layer record and a w x h surface, then sets its
// position. A failed allocation is recorded with EXPECT_TRUE because gtest's ASSERT macros cannot
// be used in a function that returns a reference.
Layer& addLayer(ObjectTrees& trees, const std::string& path, int w, int h, int64_t x, int64_t y,
                bool isSet = false, int64_t key = 0) {
  ObjectNode* node = trees.layers.create(path, isSet, key);
  Layer& layer = makeLayerRecord(*node);
  EXPECT_TRUE(layer.allocateSurface(w, h, path));
  layer.x = x;
  layer.y = y;
  return layer;
}

// A scene that touches every draw kind, a table mode, tone, saturation, a nested set
// and a soft mask.
void buildScene(ObjectTrees& trees) {
  // The 64 x 48 screen is the size later passed to compareWithGolden.
  ASSERT_TRUE(trees.setupScreen(64, 48));
  Layer& bg = addLayer(trees, "W0/bg", 64, 48, 0, 0);
  // Each channel stays below 256, so none spills into its neighbour. Red is x*4 (at most 252),
  // green is y*5 (at most 235) and blue is (x+y)*2 (at most (63+47)*2 = 220).
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      bg.source->setArgb(x, y, 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | ((x + y) * 2));

  Layer& sprite = addLayer(trees, "W0/sprite", 24, 24, 6, 10, false, 1);
  sprite.hasAlpha = true;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int dx = x - 12, dy = y - 12;
      // Alpha falls with the squared distance from the centre. The centre gets 255, and at dx = dy
      // = 8 the value is 255 - 256, clamped to 0, so the corners are fully clear.
      const int a = std::max(0, 255 - (dx * dx + dy * dy) * 2);
      sprite.source->setArgb(x, y, static_cast<uint32_t>(a) << 24 | 0xF0C020);
    }
  sprite.source->normaliseTransparent();

  Layer& faded = addLayer(trees, "W0/faded", 20, 12, 30, 4, false, 2);
  faded.source->fill(0xFF2040E0);
  faded.alpha = 160;

  Layer& added = addLayer(trees, "W0/added", 16, 16, 40, 26, false, 3);
  added.source->fill(0xFF603010);
  added.blend = 1;

  Layer& multiplied = addLayer(trees, "W0/multiplied", 14, 10, 2, 36, false, 4);
  multiplied.source->fill(0xFF80FF40);
  multiplied.blend = 3;
  multiplied.alpha = 200;

  // The set gets key 5 at the top level; its two children are placed inside its 20 x 14 surface,
  // with inner at key 0 and grey at key 1.
  Layer& group = addLayer(trees, "W0/group", 20, 14, 42, 2, true, 5);
  group.tone = 0xC04080;
  Layer& inner = addLayer(trees, "W0/group/inner", 12, 8, 4, 3);
  inner.source->fill(0xFFFFFFFF);
  Layer& grey = addLayer(trees, "W0/group/grey", 6, 6, 12, 6, false, 1);
  grey.source->fill(0xFFFF2000);
  grey.saturation = 0;

  // The invisible layer is reached only through the maskName of the two wipes below. Its blue
  // ramps as x*8, from 0 to 248 across the 32 columns.
  Layer& mask = addLayer(trees, "W0/mask", 32, 8, 0, 0, false, 6);
  mask.visible = false;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 8; ++y) mask.source->setArgb(x, y, 0xFF000000u | x * 8);
  Layer& wipe = addLayer(trees, "W0/wipe", 32, 8, 16, 38, false, 7);
  wipe.source->fill(0x80FFFFFF);
  wipe.hasAlpha = true;
  wipe.maskName = "mask";
  wipe.maskProgress = 140;
  wipe.maskSoftness = 64;

  Layer& hardWipe = addLayer(trees, "W0/hardwipe", 32, 8, 30, 14, false, 8);
  hardWipe.source->fill(0xFF000000);
  hardWipe.maskName = "mask";
  hardWipe.maskProgress = 128;
  hardWipe.maskSoftness = 256;

  // Nothing has been composed yet; marking the top set wholly dirty lets the first composeSet
  // cover the whole screen that is compared next.
  markSetWholeDirty(trees.layers.top());
}

// Every instantiation is compared with the same golden files, so all levels must produce identical
// pixels.
class GoldenScene : public ::testing::TestWithParam<SimdLevel> {};

TEST_P(GoldenScene, ComposedAndPresentedPicturesMatchTheGoldens) {
  // A level the processor lacks is skipped, not failed.
  if (!cpuSupports(probeCpu(), GetParam())) GTEST_SKIP() << "level not on this processor";
  ObjectTrees trees;
  buildScene(trees);
  Compositor compositor(GetParam(), 2);
  Failure failure;
  // On failure the compositor's message is printed with the assertion.
  ASSERT_TRUE(compositor.composeSet(trees.layers, trees.layers.top(), 1, &failure))
      << failure.message;
  const LayerSurface& screen = *trees.screen().source;
  // compareWithGolden yields an empty string on a match, so any text it returns shows up in the
  // failure output.
  EXPECT_EQ(
      test::compareWithGolden("graphics/golden/scene.png", screen.data(), 64, 48, screen.pitch()),
      "");

  struct Scaled {
    const char* golden;
    int width, height;
    ScaleOptions options;
  };
  // One downscale to 40 x 30 and two upscales to 96 x 72; the two upscales differ only in the
  // second flag.
  const Scaled scaled[] = {{"graphics/golden/scene_nearest_40x30.png", 40, 30, {false, false}},
                           {"graphics/golden/scene_bilinear_96x72.png", 96, 72, {true, false}},
                           {"graphics/golden/scene_sharp_96x72.png", 96, 72, {true, true}}};
  for (const auto& s : scaled) {
    // A fresh Presenter is used for each size, and the first present of the composed screen is
    // expected to report a dirty area as wide as the picture.
    Presenter presenter;
    ASSERT_TRUE(presenter.setDisplaySize(s.width, s.height));
    const PresentedPicture p = presenter.present(compositor, &trees.screen(), s.options);
    ASSERT_EQ(p.picture.width, s.width);
    EXPECT_EQ(p.dirty.width, s.width);
    EXPECT_EQ(test::compareWithGolden(s.golden, p.picture.pixels, p.picture.width, p.picture.height,
                                      p.picture.pitch),
              "");
  }
}

// The name generator turns each level into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Levels, GoldenScene,
                         ::testing::Values(SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx2),
                         [](const auto& info) { return std::string(simdLevelName(info.param)); });

}  // namespace
}  // namespace vx
