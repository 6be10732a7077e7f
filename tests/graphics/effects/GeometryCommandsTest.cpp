// LAYER_DRAW's geometry, blit and move selectors run from compiled scripts: the size
// checks of a resampling, surface reuse, has alpha after rotations, blits, crop and
// canvas, the blit and swap conditions, swapping twice and moving with properties; and
// every command that reads a layer's shown picture sees its tone as it stands.
#include "app/GameWindows.h"
#include "graphics/effects/EffectsTestSupport.h"
#include "platform/headless/HeadlessPictures.h"
#include "support/ScriptGameTest.h"

namespace vx {
namespace {

// A 64 x 48 screen with these images in the game directory:
//   wide.png  6 x 4, every pixel different and opaque (effects::testing::pattern)
//   four.png  4 x 4, opaque white
//   big.png   8 x 8, opaque white
class GeometryCommands : public test::ScriptGameTest {
 protected:
  void reset() override {
    startEngine(64, 48);
    game->writePng("wide.png", 6, 4, effects::testing::pattern);
    game->writeSolidPng("four.png", 4, 4, 0xFFFFFFFF);
    game->writeSolidPng("big.png", 8, 8, 0xFFFFFFFF);
  }

  // Loads the script with the number variable v and layers a (wide.png, order 1) and
  // b (four.png, order 2) made first, and runs it up to its first WAIT; frame() runs
  // on to the next.
  bool run(const std::string& body) override {
    return runScript(
        "global int v\n*SYSTEM_START\nLAYER name=\"a\", order=1, file=\"wide.png\"\n"
        "LAYER name=\"b\", order=2, file=\"four.png\"\n" +
        body);
  }

  Layer& layer(const std::string& name) {
    return *layerOf(h->engine->trees.layers.find("W0/" + name, 0));
  }
  ObjectNode* node(const std::string& name) {
    return h->engine->trees.layers.find("W0/" + name, 0);
  }
};

TEST_F(GeometryCommands, ConditionsOfTheSelectors) {
  expectMessages({
      {"LAYER_DRAW name=\"a\", resize_nearest=1, width=8193, height=2", 101000},
      {"LAYER_DRAW name=\"a\", resize_lanczos=1, width100=819300, height100=200", 101000},
      {"LAYER_DRAW name=\"a\", resize_bicubic=1, width=4", 101000},  // no height
      {"LAYER_DRAW name=\"a\", rotate=1, value=90, x0=1", 101282},
      {"LAYER_DRAW name=\"a\", rotate_precise=1, value=90, y1=1", 101282},
      {"LAYER_DRAW name=\"a\", blit=1", 101298},
      {"LAYER_DRAW name=\"a\", crossfade=1", 101298},
      {"LAYER_DRAW name=\"a\", third=\"c\", blit=1", 101298},  // a later layer is not the second
      {"LAYER_DRAW name=\"a\", fourth=\"c\", move=1", 101296},
      {"LAYER_DRAW name=\"a\", crop=1, value=16", 101000},
      {"LAYER_DRAW name=\"a\", move=1", 101296},
      {"LAYER_DRAW name=\"a\", swap=1", 101297},
      {"LAYER_DRAW name=\"a\", second=\"b\", swap_image=1, x0=0", 101281},
  });
  // The message names argument 16 with its bounds, and nothing changed.
  reset();
  EXPECT_FALSE(run("LAYER_DRAW name=\"a\", resize_smooth=1, width=8193, height=2"));
  EXPECT_NE(h->lastMessage().find("width"), std::string::npos) << h->lastMessage();
  EXPECT_NE(h->lastMessage().find("8192"), std::string::npos) << h->lastMessage();
  EXPECT_EQ(layer("a").width, 6);
}

TEST_F(GeometryCommands, ResamplingReusesASecondLayerOfTheResultSize) {
  ASSERT_TRUE(
      run("LAYER name=\"c\", order=3, file=\"big.png\", two_texture=1\n"
          "LAYER name=\"d\", order=4, file=\"big.png\"\nWAIT 1\n"
          "LAYER_DRAW name=\"a\", second=\"b\", resize_bilinear=1, width=4, height=4\n"
          "LAYER_DRAW name=\"a\", second=\"c\", resize_bicubic=1, width=4, height=2\n"
          "LAYER_DRAW name=\"a\", second=\"d\", resize_nearest=1, width=4, height=2"))
      << h->lastMessage();
  const LayerSurface* b = layer("b").source.get();
  const LayerSurface* c = layer("c").source.get();
  const LayerSurface* d = layer("d").source.get();
  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_EQ(layer("b").source.get(), b);  // same size: written in place
  EXPECT_EQ(layer("c").source.get(), c);  // two textures, smaller: kept
  EXPECT_EQ(layer("c").width, 4);
  EXPECT_EQ(layer("c").nominalHeight, 2);
  EXPECT_NE(layer("d").source.get(), d);  // otherwise a new surface
  EXPECT_EQ(layer("d").source->width(), 4);
  // Nearest over the whole 6 x 4 to 4 x 2: columns 0, 1, 3, 4 of rows 0 and 2.
  EXPECT_EQ(layer("d").source->argb(2, 1), effects::testing::pattern(3, 2));
}

TEST_F(GeometryCommands, RotationsSetHasAlphaOnlyOffTheHalfTurns) {
  ASSERT_TRUE(
      run("LAYER name=\"c\", order=3, file=\"wide.png\"\nWAIT 1\n"
          "LAYER_DRAW name=\"a\", rotate=1, value=180\n"
          "LAYER_DRAW name=\"c\", rotate=2, value=-270"))
      << h->lastMessage();
  layer("a").hasAlpha = false;
  layer("c").hasAlpha = false;
  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_FALSE(layer("a").hasAlpha);
  EXPECT_EQ(layer("a").source->argb(0, 0), effects::testing::pattern(5, 3));
  EXPECT_TRUE(layer("c").hasAlpha);
  EXPECT_EQ(layer("c").source->argb(0, 2), 0u);  // -270 is 90: a transparent band
}

TEST_F(GeometryCommands, BlitsCrossfadesAndMasks) {
  ASSERT_TRUE(run(
      "LAYER name=\"c\", order=3, file=\"wide.png\"\nLAYER name=\"e\", order=4, file=\"wide.png\"\n"
      "LAYER name=\"f\", order=5, file=\"four.png\"\n"
      "LAYER_DRAW name=\"b\", second=\"c\", third=\"f\", crossfade=1, value=255, x0=-2\n"
      "LAYER_DRAW name=\"b\", second=\"e\", crossfade=1, value=127\n"
      "LAYER_DRAW name=\"a\", second=\"c\", keep_different=1\n"
      "LAYER_DRAW name=\"b\", second=\"big\", blit=1, x0=-1, y0=7"))
      << h->lastMessage();
  // Placed at x -2, the target's columns 2 ... 3 land in f's columns 0 ... 1 with
  // the second layer's bytes (V = 255); f's other columns keep their white.
  EXPECT_EQ(layer("f").source->argb(0, 0), effects::testing::pattern(2, 0));
  EXPECT_EQ(layer("f").source->argb(1, 3), effects::testing::pattern(3, 3));
  EXPECT_EQ(layer("f").source->argb(2, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(layer("f").hasAlpha);
  // No third layer: the second takes the result. V = 127 halves both: white and
  // 0xFF000102 give 0xFE7F7F80; beyond the target's 4 columns e is unchanged.
  EXPECT_EQ(layer("e").source->argb(1, 1), 0xFE7F7F80u);
  EXPECT_EQ(layer("e").source->argb(5, 0), effects::testing::pattern(5, 0));
  // Identical layers: the overlap becomes fully transparent.
  EXPECT_TRUE(effects::testing::samePixels(*layer("c").source, *effects::testing::solid(6, 4, 0)));
  // A blit onto a new layer without pixels changes nothing.
  EXPECT_EQ(layer("big").width, 1);
}

TEST_F(GeometryCommands, CropAndCanvas) {
  ASSERT_TRUE(
      run("LAYER_DRAW name=\"a\", second=\"c\", crop=1, value=0\n"
          "LAYER_DRAW name=\"a\", second=\"d\", canvas=1, x0=0, y0=0, x1=0, y1=0\n"
          "LAYER_DRAW name=\"a\", second=\"e\", canvas=1, x0=1, y0=0, x1=0, y1=0"))
      << h->lastMessage();
  EXPECT_TRUE(effects::testing::samePixels(*layer("c").source, *layer("a").source));
  EXPECT_TRUE(effects::testing::samePixels(*layer("d").source, *layer("a").source));
  EXPECT_EQ(layer("d").hasAlpha, layer("a").hasAlpha);
  EXPECT_EQ(layer("e").width, 7);
  EXPECT_EQ(layer("e").source->argb(0, 3), 0x00808080u);
  EXPECT_EQ(layer("e").source->argb(1, 0), effects::testing::pattern(0, 0));
  EXPECT_TRUE(layer("e").hasAlpha);
  // Margins that leave no pixels: the box, a failed command and nothing changed.
  reset();
  run("LAYER_DRAW name=\"a\", canvas=1, x0=-3, y0=0, x1=-3, y1=0");
  EXPECT_EQ(h->boxes.size(), 1u);
  EXPECT_EQ(layer("a").width, 6);
}

TEST_F(GeometryCommands, SwappingTwiceRestoresBothLayers) {
  ASSERT_TRUE(
      run("LAYER name=\"a\", x=5, y=6, alpha=100\nLAYER name=\"b\", x=-7, visible=0\nWAIT 1\n"
          "LAYER_DRAW name=\"a\", second=\"b\", swap_image=1\nWAIT 1\n"
          "LAYER_DRAW name=\"a\", second=\"b\", swap_image=1"))
      << h->lastMessage();
  ObjectNode* wasA = node("a");
  ObjectNode* wasB = node("b");
  const LayerSurface* imageA = layer("a").source.get();
  ASSERT_TRUE(frame()) << h->lastMessage();
  // Once: the name "a" now finds the other image, shown where a was, with a's
  // alpha (selector 68 keeps these with the names) and a's order key.
  EXPECT_EQ(node("a"), wasB);
  EXPECT_EQ(node("b"), wasA);
  EXPECT_EQ(node("a")->orderKey, 1);
  EXPECT_EQ(layer("a").x, 5);
  EXPECT_EQ(layer("a").alpha, 100);
  EXPECT_EQ(layer("b").source.get(), imageA);
  EXPECT_EQ(layer("b").x, -7);
  EXPECT_FALSE(layer("b").visible);
  ASSERT_TRUE(frame()) << h->lastMessage();
  EXPECT_EQ(node("a"), wasA);
  EXPECT_EQ(node("b"), wasB);
  EXPECT_EQ(layer("a").source.get(), imageA);
  EXPECT_EQ(layer("a").x, 5);
  EXPECT_EQ(layer("a").y, 6);
  EXPECT_EQ(layer("b").x, -7);
  EXPECT_EQ(node("a")->orderKey, 1);
  EXPECT_EQ(node("b")->orderKey, 2);
}

TEST_F(GeometryCommands, MovingCopiesTheRectangleAndTheDisplayProperties) {
  ASSERT_TRUE(
      run("LAYER name=\"a\", x=9, alpha=50, user_a=3, blend=2\n"
          "LAYER_DRAW name=\"a\", second=\"m\", move_all=1, x0=1, y0=1, x1=3, y1=2\n"
          "LAYER_DRAW name=\"a\", second=\"n\", move=1"))
      << h->lastMessage();
  Layer& m = layer("m");
  EXPECT_EQ(m.width, 3);
  EXPECT_EQ(m.height, 2);
  EXPECT_EQ(m.source->argb(0, 0), effects::testing::pattern(1, 1));
  EXPECT_EQ(m.x, 9);
  EXPECT_EQ(m.alpha, 50);
  EXPECT_EQ(m.userA, 3);
  EXPECT_EQ(m.blend, 2);
  Layer& n = layer("n");
  EXPECT_TRUE(effects::testing::samePixels(*n.source, *layer("a").source));
  EXPECT_EQ(n.x, 0);  // the image only
  EXPECT_EQ(n.alpha, 256);
}

// The operations that read what a layer shows see its tone as it is when they run:
// toned before its first frame (no toned copy drawn yet), toned a frame earlier, or
// toned anew after a frame drew it with another tone, the result is the same.
TEST_F(GeometryCommands, ToneIsReadAsItStandsWheneverTheCommandRuns) {
  // Each statement reads a's displayed pixels and leaves its result in c.
  static constexpr const char* kReaders[] = {
      "LAYER_DRAW name=\"a\", second=\"c\", resize_nearest=1, width=6, height=4",
      "LAYER_DRAW name=\"a\", second=\"c\", rotate=1, value=90",
      "LAYER_DRAW name=\"a\", second=\"c\", rotate_precise=1, value=30",
      "LAYER_DRAW name=\"a\", second=\"c\", crop=1",
      "LAYER_DRAW name=\"a\", second=\"c\", canvas=1, x0=1, y0=1, x1=1, y1=1",
      "LAYER_DRAW name=\"a\", second=\"c\", blit=1",
      "LAYER_DRAW name=\"b\", second=\"a\", third=\"c\", crossfade=1, value=255",
      "LAYER_DRAW name=\"a\", second=\"c\", keep_equal=1",
      "LAYER name=\"c\", mask_from=\"a\"",
  };
  const std::string layers = "LAYER name=\"c\", order=3, file=\"wide.png\"\n";
  const std::string tone = "LAYER name=\"a\", tone=8405024\n";        // 0x804020
  const std::string otherTone = "LAYER name=\"a\", tone=16777215\n";  // white
  for (const char* reader : kReaders) {
    SCOPED_TRACE(reader);
    auto resultOf = [&](const std::string& before) {
      reset();
      EXPECT_TRUE(run(layers + before + reader)) << h->lastMessage();
      // The statement ran after a WAIT when the lines before hold one.
      if (before.find("WAIT") != std::string::npos) {
        EXPECT_TRUE(frame()) << h->lastMessage();
      }
      return effects::testing::pixelsOf(*layer("c").source);
    };
    const std::vector<uint32_t> untoned = resultOf("");
    const std::vector<uint32_t> beforeFirstFrame = resultOf(tone);
    EXPECT_NE(beforeFirstFrame, untoned);
    EXPECT_EQ(resultOf(tone + "WAIT 1\n"), beforeFirstFrame);
    EXPECT_EQ(resultOf(otherTone + "WAIT 1\n" + tone), beforeFirstFrame);
  }
}

// The commands that hand the shown picture elsewhere (a saved picture file, a save
// block, the pixel queries, the mouse cursor, the window icon) see the tone as it
// stands too, before the layer's first frame as well as after it.
TEST_F(GeometryCommands, PicturesHandedOutShowTheToneWheneverTheCommandRuns) {
  enum class Reading : uint8_t { LayerC, SavedFile, Variable, Cursor, Icon };
  struct Reader {
    const char* statement;
    Reading reading;
    const char* file = "";  // the file written, for SavedFile
  };
  static constexpr Reader kReaders[] = {
      {"FILE_OP path=\"shot\", layer=\"a\"", Reading::SavedFile, "shot.png"},
      {"FILE_OP path=\"shot\", layer=\"a\", as_jpg=1, quality=100", Reading::SavedFile, "shot.jpg"},
      {"SAVE slot=1, block=1, layer=\"a\"\nLOAD slot=1, block=1, layer=\"c\"", Reading::LayerC},
      {"LAYER_INFO name=\"a\", colour_at=1, point_x=2, point_y=1, result=v", Reading::Variable},
      {"LAYER_INFO name=\"a\", screen_pixel=0, point_x=2, point_y=1, result=v", Reading::Variable},
      {"MOUSE_CURSOR layer=\"a\"", Reading::Cursor},
      {"WINDOW window=0, icon=\"a\"", Reading::Icon},
  };
  const std::string layers = "LAYER name=\"c\", order=3, file=\"wide.png\"\n";
  const std::string tone = "LAYER name=\"a\", tone=8405024\n";        // 0x804020
  const std::string otherTone = "LAYER name=\"a\", tone=16777215\n";  // white
  auto bytes = [](const std::vector<uint8_t>& b) {
    return std::vector<uint32_t>(b.begin(), b.end());
  };
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.statement);
    auto resultOf = [&](const std::string& before) -> std::vector<uint32_t> {
      reset();
      Engine& e = *h->engine;
      e.windows.main().logicalWidth = 64;
      e.windows.main().logicalHeight = 48;
      EXPECT_TRUE(createMainWindow(e, true));  // the icon's window
      EXPECT_TRUE(run(layers + before + reader.statement)) << h->lastMessage();
      if (before.find("WAIT") != std::string::npos) {
        EXPECT_TRUE(frame()) << h->lastMessage();
      }
      platform::HeadlessPictures& pictures = *platform::headlessPictures(e.platform);
      switch (reader.reading) {
        case Reading::LayerC:
          return effects::testing::pixelsOf(*layer("c").source);
        case Reading::SavedFile:
          return bytes(game->readFile(reader.file));
        case Reading::Variable:
          return {static_cast<uint32_t>(h->var(0))};
        case Reading::Cursor:
          return bytes(pictures.cursorPixels());
        case Reading::Icon:
          return bytes(pictures.iconPixels(0));
      }
      return {};
    };
    const std::vector<uint32_t> untoned = resultOf("");
    const std::vector<uint32_t> beforeFirstFrame = resultOf(tone);
    EXPECT_NE(beforeFirstFrame, untoned);
    EXPECT_EQ(resultOf(tone + "WAIT 1\n"), beforeFirstFrame);
    EXPECT_EQ(resultOf(otherTone + "WAIT 1\n" + tone), beforeFirstFrame);
  }
}

}  // namespace
}  // namespace vx
