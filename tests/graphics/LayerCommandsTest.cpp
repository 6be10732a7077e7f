// LAYER, LAYER_DELETE and LAYER_INFO run from compiled scripts: naming and order
// keys, the bounded operators, creation rules and their messages, images and
// re-framing, masks, sharing, deletion and every query selector.
#include "graphics/Compositor.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "support/ScriptGameTest.h"

namespace vx {
namespace {

// A harness with a 64 x 48 screen and a temporary game directory for images.
class LayerCommands : public test::ScriptGameTest {
 protected:
  // pixel is called with (x, y) and returns the ARGB value written at that point.
  template <class F>
  void writePng(const std::string& name, int width, int height, F pixel) {
    game->writePng(name, width, height, pixel);
  }
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    game->writeFile(name, bytes);
  }
  void writeSolid(const std::string& name, int width, int height, uint32_t argb) {
    game->writeSolidPng(name, width, height, argb);
  }

  // find takes 1 for sets and 0 for leaves, so a set and a leaf can be looked up separately at the
  // same path.
  ObjectNode* node(const std::string& path, bool isSet = false) {
    return h->engine->trees.layers.find(path, isSet ? 1 : 0);
  }
  Layer* layer(const std::string& path, bool isSet = false) { return layerOf(node(path, isSet)); }
};

// index=3 gives the node the name bg.3 and an order key of 3. order+=5 then moves the key to 8,
// and both name forms, bg with index 3 and bg.3, reach the same layer.
TEST_F(LayerCommands, IndexNamesTheLayerAndIsItsOrderKeyUntilAnOperatorMovesIt) {
  writeSolid("red.png", 4, 4, 0xFFFF0000);
  ASSERT_TRUE(
      run("global int before\nglobal int after\n*SYSTEM_START\n"
          "LAYER name=\"bg\", index=3, file=\"red.png\"\n"
          "LAYER_INFO name=\"bg\", index=3, order=1, result=before\n"
          "LAYER name=\"bg\", index=3, order+=5\n"
          "LAYER_INFO name=\"bg.3\", order=1, result=after\n"))
      << h->lastMessage();
  ASSERT_NE(node("W0/bg.3"), nullptr);
  EXPECT_EQ(h->var(0), 3);
  EXPECT_EQ(h->var(1), 8);
  EXPECT_EQ(node("W0/bg.3")->orderKey, 8);
  EXPECT_EQ(layer("W0/bg.3")->width, 4);
}

TEST_F(LayerCommands, OrderOperatorsKeepTheKeyAtLeastOne) {
  struct Case {
    const char* change;
    int64_t key;
  };
  // Every case starts from order=3. -=10 gives -7, which is raised to 1; *=0 gives 0, raised to 1;
  // /=0 leaves 3; /=2 gives 1 by integer division. A plain =-4 is stored as given, because the
  // bound applies only to the operators.
  const Case cases[] = {
      {"order-=10", 1}, {"order+=5", 8},  {"order*=0", 1},  {"order/=0", 3},
      {"order/=2", 1},  {"order=-4", -4}, {"order*=4", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case starts from a reset engine and writes a.png again before running.
    reset();
    writeSolid("a.png", 2, 2, 0xFF00FF00);
    ASSERT_TRUE(run(std::string("LAYER name=\"a\", order=3, file=\"a.png\"\nLAYER name=\"a\", ") +
                    c.change))
        << h->lastMessage();
    EXPECT_EQ(node("W0/a")->orderKey, c.key);
  }
}

TEST_F(LayerCommands, AlphaOperatorsAreBoundedButAPlainValueIsStoredAsGiven) {
  struct Case {
    const char* change;
    int16_t alpha;
  };
  // Every case starts from alpha 100. 400 and 300 are capped at 256, -200 is raised to 0, /=0
  // leaves 100 and /=3 gives 33. A plain =300 is not bounded.
  const Case cases[] = {{"alpha+=300", 256}, {"alpha-=300", 0}, {"alpha=300", 300},
                        {"alpha*=3", 256},   {"alpha/=0", 100}, {"alpha/=3", 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    reset();
    writeSolid("a.png", 2, 2, 0xFF00FF00);
    ASSERT_TRUE(run(
        std::string("LAYER name=\"a\", index=1, file=\"a.png\", alpha=100\nLAYER name=\"a.1\", ") +
        c.change))
        << h->lastMessage();
    EXPECT_EQ(layer("W0/a.1")->alpha, c.alpha);
  }
}

TEST_F(LayerCommands, HundredthsGiveWholePixelsTruncatedTowardZero) {
  writeSolid("a.png", 2, 2, 0xFF00FF00);
  ASSERT_TRUE(
      run("LAYER name=\"a\", index=1, file=\"a.png\", x=7, y100=250\n"
          "LAYER name=\"b\", index=2, file=\"a.png\", x100=-150, y=-3\n"
          "LAYER name=\"b.2\", y+=10\n"))
      << h->lastMessage();
  // x=7 also sets x100 to 700, so the whole-pixel and hundredth fields stay in step.
  const Layer& a = *layer("W0/a.1");
  EXPECT_EQ(a.x, 7);
  EXPECT_EQ(a.x100, 700);
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(a.y100, 250);
  const Layer& b = *layer("W0/b.2");
  // -150 hundredths truncates toward zero to -1, not down to -2.
  EXPECT_EQ(b.x, -1);
  EXPECT_EQ(b.x100, -150);
  // y starts at -3 and y+=10 gives 7, with y100 following as 700.
  EXPECT_EQ(b.y, 7);
  EXPECT_EQ(b.y100, 700);
}

TEST_F(LayerCommands, ANewSetNeedsSizeAndOrderElseNothingHappensQuietly) {
  // g/ lacks a size, h/ lacks an order, and i/ has an order from its index but no height. Only j/
  // has all three.
  ASSERT_TRUE(
      run("LAYER name=\"g/\"\nLAYER name=\"h/\", width=8, height=8\nLAYER name=\"i/\", width=8, "
          "index=1\n"
          "LAYER name=\"j/\", width=8, height=6, order=2\n"))
      << h->lastMessage();
  EXPECT_EQ(node("W0/g", true), nullptr);
  EXPECT_EQ(node("W0/h", true), nullptr);
  EXPECT_EQ(node("W0/i", true), nullptr);
  // The three incomplete sets produce neither a reported message nor a message box.
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(h->boxes.empty());
  const Layer* j = layer("W0/j", true);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->width, 8);
  EXPECT_EQ(j->nominalHeight, 6);
  ASSERT_NE(j->source, nullptr);
  // A new set starts fully transparent and already dirty.
  EXPECT_EQ(j->source->argb(7, 5), 0u);
  EXPECT_TRUE(j->dirty.valid);
}

TEST_F(LayerCommands, AMissingLeafWithoutImageIsQuietUnlessTheScriptAsksForTheWarning) {
  // Without COMMAND_OPTIONS layer=1, compare the first failure case below, a missing leaf with no
  // file creates nothing and reports nothing.
  ASSERT_TRUE(run("LAYER name=\"ghost\", index=1, x=5\n")) << h->lastMessage();
  EXPECT_EQ(node("W0/ghost.1"), nullptr);
  EXPECT_TRUE(reported.empty());
}

TEST_F(LayerCommands, FailuresReportTheirMessages) {
  struct Case {
    const char* script;
    int message;
  };
  // Each script fails at its last line: a missing leaf with the warning option on, a leaf without
  // an order, a share of an unknown layer, a file given to a set (new or existing), a width
  // without a height, colour_at without point_y, a space in a name and a missing parent set.
  const Case cases[] = {
      {"COMMAND_OPTIONS layer=1\nLAYER name=\"ghost\", index=1", 101230},
      {"LAYER name=\"a\", file=\"a.png\"", 100240},
      {"LAYER name=\"a\", order=1, share=\"nobody\"", 101250},
      {"LAYER name=\"g/\", order=1, width=4, height=4, file=\"a.png\"", 101280},
      {"LAYER name=\"g/\", order=1, width=4, height=4\nLAYER name=\"g/\", file=\"a.png\"", 101280},
      {"LAYER name=\"a\", order=1, file=\"a.png\", width=3", 100243},
      {"LAYER name=\"a\", order=1, file=\"a.png\"\nLAYER_INFO name=\"a\", colour_at=1, point_x=0, "
       "result=v",
       101295},
      {"LAYER name=\"a b\", order=1, file=\"a.png\"", 100242},
      {"LAYER name=\"none/a\", order=1, file=\"a.png\"", 100230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    reset();
    writeSolid("a.png", 2, 2, 0xFF00FF00);
    // The prefix declares v so the colour_at case has a result variable.
    EXPECT_FALSE(run(std::string("global int v\n*SYSTEM_START\n") + c.script));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), c.message);
  }
}

TEST_F(LayerCommands, ADamagedImageFailsTheCommandAndAnEmptyNameMakesOneTransparentPixel) {
  // Only the start of a PNG signature, followed by junk.
  writeFile("bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  EXPECT_FALSE(run("LAYER name=\"a\", order=1, file=\"bad.png\"\n"));
  EXPECT_TRUE(h->aborted());

  reset();
  // An empty file name loads no image and still yields a layer.
  ASSERT_TRUE(run("LAYER name=\"a\", order=1, file=\"\"\n")) << h->lastMessage();
  const Layer& a = *layer("W0/a");
  EXPECT_EQ(a.width, 1);
  EXPECT_EQ(a.height, 1);
  EXPECT_EQ(a.source->argb(0, 0) >> 24, 0u);
}

TEST_F(LayerCommands, WidthAndHeightFrameTheLoadedPictureOnOpaqueBlack) {
  // Red is x*40 and blue is y*40.
  writePng("grad.png", 4, 4, [](int x, int y) { return 0xFF000000u | (x * 40) << 16 | (y * 40); });
  ASSERT_TRUE(run("LAYER name=\"a\", order=1, file=\"grad.png\", width=6, height=2\n"))
      << h->lastMessage();
  const Layer& a = *layer("W0/a");
  ASSERT_EQ(a.width, 6);
  ASSERT_EQ(a.height, 2);
  EXPECT_EQ(a.nominalWidth, 6);
  // Pixel (3, 1) keeps the source pixel, red 3*40 = 120 and blue 1*40 = 40. The framed picture
  // keeps the top-left 4 x 2 of the image.
  EXPECT_EQ(a.source->argb(3, 1), 0xFF000000u | 120 << 16 | 40);
  // Columns 4 and 5 lie outside the 4-pixel-wide image and are opaque black.
  EXPECT_EQ(a.source->argb(4, 0), 0xFF000000u);
  EXPECT_EQ(a.source->argb(5, 1), 0xFF000000u);
}

TEST_F(LayerCommands, ResizingASetReallocatesAndRecomposesItAtOnce) {
  // A compositor is installed so the resized set can be recomposed when the command runs.
  h->engine->compositor = std::make_unique<Compositor>(SimdLevel::Plain, 1);
  writeSolid("red.png", 2, 2, 0xFFFF0000);
  // The child at (5, 5) lies outside the first 4 x 4 set. It falls inside only after the resize to
  // 8 x 8, where the height is 4 + 4.
  ASSERT_TRUE(
      run("LAYER name=\"g/\", order=1, width=4, height=4\n"
          "LAYER name=\"g/a\", order=1, file=\"red.png\", x=5, y=5\n"
          "LAYER name=\"g/\", width=8, height+=4\n"))
      << h->lastMessage();
  const Layer& g = *layer("W0/g", true);
  ASSERT_EQ(g.width, 8);
  ASSERT_EQ(g.height, 8);
  ASSERT_EQ(g.source->width(), 8);
  EXPECT_EQ(g.source->argb(5, 5) & 0xFFFFFF,
            0xFF0000u);  // the compositor keeps its own alpha rules
  EXPECT_EQ(g.source->argb(0, 0), 0u);
}

TEST_F(LayerCommands, MaskFromCopiesBlueIntoAlphaAndRefusesAnotherSize) {
  // The mask's blue is x*100, giving 0, 100 and 200 across its three columns.
  writePng("mask.png", 3, 2, [](int x, int) { return 0xFF000000u | (x * 100); });
  writeSolid("pic.png", 3, 2, 0xFF204060);
  writeSolid("big.png", 4, 2, 0xFF204060);
  ASSERT_TRUE(
      run("LAYER name=\"m\", order=1, file=\"mask.png\", visible=0\n"
          "LAYER name=\"p\", order=2, file=\"pic.png\", mask_from=\"m\"\n"))
      << h->lastMessage();
  const Layer& p = *layer("W0/p");
  EXPECT_TRUE(p.hasAlpha);
  EXPECT_EQ(p.source->argb(0, 0), 0x00204060u);
  // Column 2 takes blue 200 from the mask as alpha, 0xC8. Column 0 takes 0.
  EXPECT_EQ(p.source->argb(2, 1), 0xC8204060u);

  reset();
  writePng("mask.png", 3, 2, [](int x, int) { return 0xFF000000u | (x * 100); });
  writeSolid("big.png", 4, 2, 0xFF204060);
  // A 4 x 2 picture against the 3 x 2 mask fails with one message box and aborts the script.
  EXPECT_FALSE(
      run("LAYER name=\"m\", order=1, file=\"mask.png\"\n"
          "LAYER name=\"p\", order=2, file=\"big.png\", mask_from=\"m\"\n"));
  ASSERT_EQ(h->boxes.size(), 1u);
  EXPECT_NE(h->boxes[0].find("レイヤ画像とマスクレイヤ画像のサイズが異なります。"),
            std::string::npos);
  EXPECT_TRUE(h->aborted());
}

TEST_F(LayerCommands, StoredPropertiesReadBackThroughLayerInfo) {
  writeSolid("a.png", 5, 3, 0xFF00FF00);
  ASSERT_TRUE(
      run("global int v[20]\nglobal string s\nglobal real r\n*SYSTEM_START\n"
          "LAYER name=\"a\", order=4, file=\"a.png\", visible=0, x=9, y=-2, tone=0x102030, "
          "saturation=10,"
          " mask_name=\"fade\", mask_index=2, mask_progress=200, mask_softness=64, blend=3, "
          "zoom_x=5000,"
          " set_offset_z=7, user_a=11, user_b=12, yaw=150\n"
          "LAYER name=\"a\", user_a+=1, yaw+=10, mask_progress+=100\n"
          "LAYER_INFO name=\"a\", exists=1, result=v[0]\n"
          "LAYER_INFO name=\"a\", visible=1, result=v[1]\n"
          "LAYER_INFO name=\"a\", alpha=1, result=v[2]\n"
          "LAYER_INFO name=\"a\", mask_progress=1, result=v[3]\n"
          "LAYER_INFO name=\"a\", mask_softness=1, result=v[4]\n"
          "LAYER_INFO name=\"a\", x=1, result=v[5]\n"
          "LAYER_INFO name=\"a\", y=1, result=v[6]\n"
          "LAYER_INFO name=\"a\", order=1, result=v[7]\n"
          "LAYER_INFO name=\"a\", blend=1, result=v[8]\n"
          "LAYER_INFO name=\"a\", width=1, result=v[9]\n"
          "LAYER_INFO name=\"a\", height=1, result=v[10]\n"
          "LAYER_INFO name=\"a\", zoom_x=1, result=v[11]\n"
          "LAYER_INFO name=\"a\", set_offset_z=1, result=v[12]\n"
          "LAYER_INFO name=\"a\", user_a=1, result=v[13]\n"
          "LAYER_INFO name=\"a\", user_b=1, result=v[14]\n"
          "LAYER_INFO name=\"a\", texture_state=1, result=v[15]\n"
          "LAYER_INFO name=\"a\", result=v[16]\n"
          "LAYER_INFO name=\"a\", x=1, exists=1, result=v[17]\n"
          "LAYER_INFO name=\"a\", mask_name=1, result=s\n"
          "LAYER_INFO name=\"a\", exists=1, result=r\n"))
      << h->lastMessage();
  // Alpha has its default of 256. mask_progress is 200 + 100 = 300, capped at 256. user_a is 11 +
  // 1 = 12. texture_state and a query without a selector both give 0. Given both x and exists, the
  // query returns exists' 1, not x's 9.
  const int64_t expected[] = {1, 0, 256, 256, 64, 9, -2, 4, 3, 5, 3, 5000, 7, 12, 12, 0, 0, 1};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(h->var(0, i), expected[i]) << "v[" << i << "]";
  // The mask name reads back joined with its index.
  EXPECT_EQ(h->text(1), "fade.2");
  // An exists query stored into a real variable gives 1.0.
  EXPECT_EQ(h->real(2), 1.0);
  const Layer& a = *layer("W0/a");
  EXPECT_EQ(a.tone, 0x102030u);
  EXPECT_EQ(a.saturation, 10);
  // yaw is 150 + 10.
  EXPECT_EQ(a.yaw, 160.0f);
}

TEST_F(LayerCommands, AMissingLayerStoresTheZeroOfTheVariablesKind) {
  ASSERT_TRUE(
      run("global int i = 5\nglobal real r = 2.5\nglobal string s = \"x\"\n*SYSTEM_START\n"
          "LAYER_INFO name=\"nothing\", x=1, result=i\n"
          "LAYER_INFO name=\"nothing\", exists=1, result=r\n"
          "LAYER_INFO name=\"nothing\", mask_name=1, result=s\n"))
      << h->lastMessage();
  // Each result takes the zero of its own kind: int 0, real 0.0 or an empty string.
  EXPECT_EQ(h->var(0), 0);
  EXPECT_EQ(h->real(1), 0.0);
  EXPECT_EQ(h->text(2), "");
}

TEST_F(LayerCommands, OpaqueBoundsFindTheOutermostRowsAndColumns) {
  writeSolid("clear.png", 4, 4, 0x00000000);
  // The blob covers columns 2..5 and rows 1..3 with alpha 0x80.
  writePng("blob.png", 8, 6,
           [](int x, int y) { return (x >= 2 && x <= 5 && y >= 1 && y <= 3) ? 0x80FFFFFFu : 0u; });
  ASSERT_TRUE(
      run("global int v[10]\n*SYSTEM_START\n"
          "LAYER name=\"c\", order=1, file=\"clear.png\"\n"
          "LAYER name=\"b\", order=2, file=\"blob.png\"\n"
          "LAYER_INFO name=\"c\", opaque_bounds=1, point_x=1, result=v[0]\n"
          "LAYER_INFO name=\"c\", opaque_bounds=1, point_x=4, result=v[1]\n"
          "LAYER_INFO name=\"c\", opaque_bounds=1, point_x=5, result=v[2]\n"
          "LAYER_INFO name=\"b\", opaque_bounds=1, point_x=1, result=v[3]\n"
          "LAYER_INFO name=\"b\", opaque_bounds=1, point_x=2, result=v[4]\n"
          "LAYER_INFO name=\"b\", opaque_bounds=1, point_x=3, result=v[5]\n"
          "LAYER_INFO name=\"b\", opaque_bounds=1, point_x=4, result=v[6]\n"
          "LAYER_INFO name=\"b\", opaque_bounds=1, point_x=1, point_y=128, result=v[7]\n"))
      << h->lastMessage();
  // point_x chooses the edge: 1 gives the top row (1), 2 the bottom row (3), 3 the left column (2)
  // and 4 the right column (5). An all-clear image gives -1 for 1 and 4, and point_y 128 finds no
  // pixel of the 0x80 blob.
  const int64_t expected[] = {-1, -1, 0, 1, 3, 2, 5, -1};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(h->var(0, i), expected[i]) << "v[" << i << "]";
}

TEST_F(LayerCommands, ChildrenAreCountedNamedAndSearchedFromTheTop) {
  writeSolid("a.png", 1, 1, 0xFF000000);
  ASSERT_TRUE(
      run("global int v[10]\nglobal string s[2]\n*SYSTEM_START\n"
          "LAYER name=\"g/\", order=1, width=4, height=4\n"
          "LAYER name=\"g/low\", order=1, file=\"a.png\", user_a=7, user_b=1\n"
          "LAYER name=\"g/sub/\", order=2, width=2, height=2\n"
          "LAYER name=\"g/top\", order=3, file=\"a.png\", user_a=7, user_b=2\n"
          "LAYER_INFO name=\"g/\", child_count=1, result=v[0]\n"
          "LAYER_INFO name=\"g/\", child_name=1, position=1, result=s[0]\n"
          "LAYER_INFO name=\"g/\", child_name=1, position=3, result=s[1]\n"
          "LAYER_INFO name=\"g/\", child_is_set=1, position=2, result=v[1]\n"
          "LAYER_INFO name=\"g/\", find_user=1, user_a=7, result=v[2]\n"
          "LAYER_INFO name=\"g/\", find_user=1, user_a=7, user_b=1, result=v[3]\n"
          "LAYER_INFO name=\"g/\", find_user=1, user_a=7, position=2, result=v[4]\n"
          "LAYER_INFO name=\"g/\", find_user=1, user_a=8, result=v[5]\n"
          "LAYER_INFO name=\"g/\", find_user=1, user_a=7, position=-5, result=v[6]\n"
          "LAYER_INFO name=\"g/\", child_is_set=1, position=9, result=v[7]\n"))
      << h->lastMessage();
  // Positions count from the highest order key: 1 is top, 2 is the set sub and 3 is low. find_user
  // with user_a 7 finds top at 1, and adding user_b 1 finds low at 3. Starting at position 2 skips
  // top and finds low at 3. A negative start behaves like 1, and position 9 holds no child, giving
  // 0.
  const int64_t expected[] = {3, 1, 1, 3, 3, -1, 1, 0};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(h->var(0, i), expected[i]) << "v[" << i << "]";
  EXPECT_EQ(h->text(1, 0), "top");
  EXPECT_EQ(h->text(1, 1), "low");
}

TEST_F(LayerCommands, ScreenPointsReachTheLayerThroughEveryAncestor) {
  writeSolid("white.png", 4, 4, 0xFFFFFFFF);
  writePng("mix.png", 2, 2,
           [](int x, int y) { return x == 1 && y == 1 ? 0x40123456u : 0xFF0000FFu; });
  // With a 64 x 48 main window, point x 64 falls outside it.
  h->engine->windows.main().logicalWidth = 64;
  h->engine->windows.main().logicalHeight = 48;
  ASSERT_TRUE(
      run("global int v[12]\n*SYSTEM_START\n"
          "LAYER name=\"w\", order=1, file=\"white.png\", x=10, y=10\n"
          "LAYER name=\"g/\", order=2, width=20, height=20, x=30, y=20\n"
          "LAYER name=\"g/m\", order=1, file=\"mix.png\", x=5, y=6\n"
          "LAYER_INFO name=\"w\", screen_pixel=0, point_x=11, point_y=12, result=v[0]\n"
          "LAYER_INFO name=\"w\", screen_pixel=0, point_x=14, point_y=12, result=v[1]\n"
          "LAYER_INFO name=\"w\", screen_colour=0, point_x=13, point_y=13, result=v[2]\n"
          "LAYER_INFO name=\"g/m\", screen_colour=0, point_x=36, point_y=27, result=v[3]\n"
          "LAYER_INFO name=\"g/m\", screen_alpha=0, point_x=36, point_y=27, result=v[4]\n"
          "LAYER_INFO name=\"g/m\", screen_pixel=0, point_x=35, point_y=26, result=v[5]\n"
          "LAYER_INFO name=\"g/m\", screen_pixel=0, point_x=64, point_y=26, result=v[6]\n"
          "LAYER_INFO name=\"g/m\", screen_pixel=0, point_x=-1, point_y=26, result=v[7]\n"
          "LAYER_INFO name=\"g/m\", screen_pixel=9, point_x=35, point_y=26, result=v[8]\n"
          "LAYER_INFO name=\"g/m\", colour_at=1, point_x=1, point_y=1, result=v[9]\n"
          "LAYER_INFO name=\"g/m\", colour_at=1, point_x=2, point_y=1, result=v[10]\n"))
      << h->lastMessage();
  // Window 3 (selector 9 clamped) keeps the default 640 x 480 size, so the point is inside.
  const int64_t expected[] = {-1,       -1,   0xFFFFFF,
                              0x123456, 0x40, static_cast<int32_t>(0xFF0000FFu),
                              -1,       -1,   static_cast<int32_t>(0xFF0000FFu),
                              0x123456, -1};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(h->var(0, i), expected[i]) << "v[" << i << "]";
}

TEST_F(LayerCommands, DeletingASetTakesItsDescendantsAndWhatDisplayedIt) {
  writeSolid("a.png", 2, 2, 0xFF00FF00);
  ASSERT_TRUE(
      run("LAYER name=\"g/\", order=1, width=8, height=8, x=4, y=4\n"
          "LAYER name=\"g/inner/\", order=1, width=4, height=4\n"
          "LAYER name=\"g/inner/leaf\", order=1, file=\"a.png\", capture=1\n"
          "LAYER name=\"keep\", order=2, file=\"a.png\"\nWAIT 1\n"
          "LAYER_DELETE name=\"g/\"\nLAYER_DELETE name=\"never/was\"\nLAYER_DELETE name=\"nor\", "
          "index=4\n"))
      << h->lastMessage();
  Engine& e = *h->engine;
  // The set still exists after run; the deletion is expected to take effect in the following
  // frame().
  ObjectNode* g = node("W0/g", true);
  ASSERT_NE(g, nullptr);
  // The displaySet pointers are set after the script, so frame() has to clear references into the
  // deleted subtree.
  e.windows[1].displaySet = g;
  e.windows[2].displaySet = node("W0/g/inner", true);
  // capture=1 made the leaf the capture layer.
  EXPECT_EQ(e.trees.captureLayer, node("W0/g/inner/leaf"));
  // The dirty state is cleared so that only the damage from the deletion is measured.
  resetDirtyState(e.trees.layers);

  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_EQ(node("W0/g", true), nullptr);
  EXPECT_EQ(node("W0/g/inner/leaf"), nullptr);
  EXPECT_NE(node("W0/keep"), nullptr);
  EXPECT_EQ(e.windows[1].displaySet, nullptr);
  EXPECT_EQ(e.windows[2].displaySet, nullptr);
  EXPECT_EQ(e.trees.captureLayer, nullptr);
  const Layer& screen = e.trees.screen();
  ASSERT_TRUE(screen.dirty.valid);
  // The 8 x 8 set at (4, 4) spans 4..11 in both directions, the bounds taken inclusively. The two
  // deletes of names that never existed do not fail the run.
  EXPECT_EQ(screen.dirty.rect, (PixelRect{4, 4, 11, 11}));
}

TEST_F(LayerCommands, ASharedRecordOutlivesTheNodeItCameFrom) {
  writeSolid("a.png", 3, 2, 0xFF00FF00);
  ASSERT_TRUE(
      run("LAYER name=\"a\", order=1, file=\"a.png\", x=4\n"
          "LAYER name=\"b\", order=2, share=\"a\"\n"
          "LAYER name=\"b\", y=9\n"
          "LAYER_DELETE name=\"a\"\n"))
      << h->lastMessage();
  EXPECT_EQ(node("W0/a"), nullptr);
  const Layer* b = layer("W0/b");
  ASSERT_NE(b, nullptr);
  // Deleting a drops the shared count to 1. b still sees x=4, set through a, and its own y=9.
  EXPECT_EQ(b->referenceCount, 1);
  EXPECT_EQ(b->x, 4);
  EXPECT_EQ(b->y, 9);
  ASSERT_NE(b->source, nullptr);
  EXPECT_EQ(b->source->argb(2, 1), 0xFF00FF00u);
}

TEST_F(LayerCommands, ChangesMarkTheOldAndTheNewAreaAndTheFrame) {
  writeSolid("a.png", 4, 4, 0xFF00FF00);
  ASSERT_TRUE(
      run("LAYER name=\"a\", order=1, file=\"a.png\", x=2, y=2\nWAIT 1\n"
          "LAYER name=\"a\", x=20\nWAIT 1\nLAYER name=\"a\", user_a=3\n"))
      << h->lastMessage();
  Engine& e = *h->engine;
  resetDirtyState(e.trees.layers);
  e.trees.frameChanged = false;
  // Each frame() resumes the script after one WAIT. Here the move from 2..5 to 20..23 dirties the
  // union {2, 2, 23, 5}.
  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_TRUE(e.trees.frameChanged);
  EXPECT_EQ(e.trees.screen().dirty.rect, (PixelRect{2, 2, 23, 5}));

  resetDirtyState(e.trees.layers);
  e.trees.frameChanged = false;
  // Only user_a changes in this frame, so nothing is drawn and the frame is not marked changed.
  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_FALSE(e.trees.frameChanged);
  EXPECT_FALSE(e.trees.screen().dirty.valid);
}

TEST_F(LayerCommands, MovingASetRedrawsItsWholeOldAndNewRectangle) {
  ASSERT_TRUE(
      run("LAYER name=\"g/\", order=1, width=8, height=6\nWAIT 1\nLAYER name=\"g/\", x=10\n"))
      << h->lastMessage();
  resetDirtyState(h->engine->trees.layers);
  ASSERT_TRUE(frame()) << h->lastMessage();
  // The set has no children, yet its whole 8 x 6 rectangle at x 0 and at x 10 (10..17) is redrawn.
  EXPECT_EQ(h->engine->trees.screen().dirty.rect, (PixelRect{0, 0, 17, 5}));
}

TEST_F(LayerCommands, DeletingTheScreenSetOnlyEmptiesIt) {
  writeSolid("a.png", 2, 2, 0xFF00FF00);
  ASSERT_TRUE(run("LAYER name=\"a\", order=1, file=\"a.png\"\nLAYER_DELETE name=\":/W0/\"\n"))
      << h->lastMessage();
  // Deleting the screen set removes its children but keeps the set and its 64-pixel width.
  EXPECT_EQ(node("W0/a"), nullptr);
  EXPECT_NE(node("W0", true), nullptr);
  EXPECT_EQ(h->engine->trees.screen().width, 64);
}

}  // namespace
}  // namespace vx
