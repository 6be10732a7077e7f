// LAYER_DRAW's filters run from compiled scripts: where results go (the second layer,
// or the target shrunk to the rectangle), which operations work in place, has alpha
// after fills and set alpha, the slot reset, and surfaces reused frame after frame.
#include <gtest/gtest.h>

#include <set>

#include "graphics/effects/EffectsTestSupport.h"
#include "support/ScriptGameTest.h"

namespace vx {
namespace {

class LayerDrawEffects : public test::ScriptGameTest {
 protected:
  static constexpr int kWidth = 8, kHeight = 6;

  void SetUp() override {
    ScriptGameTest::SetUp();
    // The picture "t.png": every pixel different, every alpha above 0 so loading keeps
    // the colours.
    picture_ = effects::testing::numbered(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) picture_->pixel(x, y)[3] = static_cast<uint8_t>(200 + x + y);
    game->writePng("t.png", kWidth, kHeight, [&](int x, int y) { return picture_->argb(x, y); });
  }

  // A fresh engine that loads "t.png" into layer "t" and runs `body`, one frame per
  // WAIT 1 in it; `frames` counts the frames to run.
  bool run(const std::string& body) override { return run(body, 1); }
  bool run(const std::string& body, int frames) {
    startEngine(64, 48, /*keepDirectory=*/true);
    return runScript(
        "global int v0\n*SYSTEM_START\nLAYER name=\"t\", order=1, file=\"t.png\"\n" + body, frames);
  }

  Layer* layer(const std::string& name) {
    return layerOf(h->engine->trees.layers.find("W0/" + name, 0));
  }

  std::unique_ptr<LayerSurface> picture_;
};

TEST_F(LayerDrawEffects, WithoutSecondLayerTheTargetBecomesTheRectangle) {
  ASSERT_TRUE(run("LAYER_DRAW name=\"t\", invert=1, x0=2, y0=1, x1=4, y1=3")) << h->lastMessage();
  const Layer& t = *layer("t");
  ASSERT_EQ(t.width, 3);
  ASSERT_EQ(t.height, 3);
  EXPECT_EQ(t.source->argb(0, 0), picture_->argb(2, 1) ^ 0x00FFFFFFu);
  EXPECT_EQ(t.source->argb(2, 2), picture_->argb(4, 3) ^ 0x00FFFFFFu);
}

TEST_F(LayerDrawEffects, InPlaceOperationsKeepTheSize) {
  for (const char* op : {"threshold=1, value=0", "fill=1, value=0x123456", "set_alpha=1, value=9",
                         "fill_alpha=1, value=0x01020304", "alpha_ramp=1, value=3, value2=1"}) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(run(std::string("LAYER_DRAW name=\"t\", x0=2, y0=1, x1=4, y1=3, ") + op))
        << h->lastMessage();
    const Layer& t = *layer("t");
    EXPECT_EQ(t.width, kWidth);
    EXPECT_EQ(t.height, kHeight);
    EXPECT_EQ(t.source->argb(0, 0), picture_->argb(0, 0));  // outside rows 1 ... 3
  }
}

TEST_F(LayerDrawEffects, WithASecondLayerTheResultGoesThereAndTheTargetStays) {
  ASSERT_TRUE(
      run("LAYER_DRAW name=\"t\", second=\"r\", brightness=1, value=130, x0=1, y0=1, x1=2, y1=4"))
      << h->lastMessage();
  const Layer& t = *layer("t");
  const Layer& r = *layer("r");
  EXPECT_EQ(t.width, kWidth);
  EXPECT_EQ(effects::testing::pixelsOf(*t.source), effects::testing::pixelsOf(*picture_));
  ASSERT_EQ(r.width, 2);
  ASSERT_EQ(r.height, 4);
  EXPECT_EQ(r.source->argb(0, 0), picture_->argb(1, 1) + 0x020202u);
  EXPECT_EQ(r.hasAlpha, t.hasAlpha);
  // In-place operations give the second layer a full-size copy changed in the rectangle.
  ASSERT_TRUE(
      run("LAYER_DRAW name=\"t\", second=\"r\", fill=1, value=0xABCDEF, x0=1, y0=1, x1=1, y1=1"))
      << h->lastMessage();
  EXPECT_EQ(layer("r")->width, kWidth);
  EXPECT_EQ(layer("r")->source->argb(1, 1), 0xFFABCDEFu);
  EXPECT_EQ(layer("r")->source->argb(2, 1), picture_->argb(2, 1));
  EXPECT_EQ(layer("t")->source->argb(1, 1), picture_->argb(1, 1));
}

TEST_F(LayerDrawEffects, FillsAndSetAlphaDecideHasAlpha) {
  struct Case {
    const char* op;
    bool hasAlpha;          // of both layers after fills and set alpha
    bool targetToo = true;  // false: only the second layer's
  };
  for (const Case& c : {
           Case{"fill_alpha=1, value=0xFF112233", false},       // opaque over the whole layer
           Case{"fill_alpha=1, value=0xFF112233, x1=6", true},  // over part of it
           Case{"fill_alpha=1, value=0xFEFFFFFF", true},        // not opaque
           Case{"set_alpha=1, value=255", false},
           Case{"set_alpha=1, value=255, y1=4", true},  // a rectangle shorter than the layer
           Case{"set_alpha=1, value=0x1FF", false},     // only the low byte counts
           Case{"alpha_ramp=1, value=1, value2=5", true, false},
       }) {
    SCOPED_TRACE(c.op);
    ASSERT_TRUE(run(std::string("LAYER_DRAW name=\"t\", second=\"r\", ") + c.op))
        << h->lastMessage();
    if (c.targetToo) {
      EXPECT_EQ(layer("t")->hasAlpha, c.hasAlpha);
    }
    EXPECT_EQ(layer("r")->hasAlpha, c.hasAlpha);
  }
}

TEST_F(LayerDrawEffects, AWalkWithoutSelectorSetsTheSlotBackToZero) {
  // Drawing without a text stops the walk (and the frame) with slot 3 chosen.
  ASSERT_TRUE(run(
      "LAYER_DRAW name=\"t\", text_style=3, draw_text=1\nv0 = 1\nWAIT 1\nLAYER_DRAW name=\"t\""))
      << h->lastMessage();
  EXPECT_EQ(h->engine->text.currentSlot, 3);
  h->frames(2);
  EXPECT_EQ(h->var(0), 1);
  EXPECT_EQ(h->engine->text.currentSlot, 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(LayerDrawEffects, RectanglesOutsideTheLayerAreClampedOrChangeNothing) {
  ASSERT_TRUE(run("LAYER_DRAW name=\"t\", blur_box=1, value=2, x0=-5, y0=-5, x1=99999, y1=99999"))
      << h->lastMessage();
  EXPECT_EQ(layer("t")->width, kWidth);  // clamped into the layer: the whole of it
  // An inverted rectangle holds no pixel: nothing changes.
  ASSERT_TRUE(run("LAYER_DRAW name=\"t\", invert=1, x0=5, x1=2")) << h->lastMessage();
  EXPECT_EQ(effects::testing::pixelsOf(*layer("t")->source), effects::testing::pixelsOf(*picture_));
}

TEST_F(LayerDrawEffects, RepeatedEffectsOfOneSizeReuseTheirSurfaces) {
  // Frame by frame, one blur into a second layer and one onto the target itself.
  ASSERT_TRUE(
      run("loop\nLAYER_DRAW name=\"t\", second=\"r\", blur_box=1, value=2\n"
          "LAYER_DRAW name=\"t\", saturation=1, value=100\nWAIT 1\nend"))
      << h->lastMessage();
  const LayerSurface* second = layer("r")->source.get();
  std::set<const LayerSurface*> targets{layer("t")->source.get(), h->engine->effects.spare.get()};
  for (int frame = 0; frame < 4; ++frame) {
    h->frames(1);
    EXPECT_EQ(layer("r")->source.get(), second);
    // The target and the spare trade places; no third surface appears.
    EXPECT_TRUE(targets.count(layer("t")->source.get()));
    EXPECT_TRUE(targets.count(h->engine->effects.spare.get()));
  }
}

}  // namespace
}  // namespace vx
