// TEXT_STYLE, TEXT_INFO and LAYER_DRAW run from compiled scripts on made-up fonts:
// slot edits with their bounded operators and messages, the text-state record, font
// list queries and measuring, and LAYER_DRAW's command flow: the target and extra
// layers, V's bounds, the conditions of the walk, the text operation and the slot
// reset at the end of the walk.
#include "graphics/text/FakeGlyphSource.h"
#include "support/ScriptGameTest.h"

namespace vx {
namespace {

class TextCommands : public test::ScriptGameTest {
 protected:
  // A fresh engine on the two made-up faces, with a 96 x 80 transparent layer "t"
  // image in its game directory.
  void reset() override {
    startEngine(128, 96);
    game->writeSolidPng("clear.png", 96, 80, 0);
    h->engine->text.useSource(text::testing::fakeFonts());
  }

  // Runs the script (after the declarations of v0 ... v3 and the layer "t") to its end.
  bool run(const std::string& body) override {
    return runScript(
        "global int v0\nglobal int v1\nglobal int v2\nglobal int v3\nglobal string "
        "s0\n*SYSTEM_START\n"
        "LAYER name=\"t\", order=1, file=\"clear.png\"\n" +
        body);
  }

  Layer* layer(const std::string& path) { return layerOf(h->engine->trees.layers.find(path, 0)); }
};

TEST_F(TextCommands, TextStyleReportsFaceAndSlotErrors) {
  expectMessages({
      {"TEXT_STYLE face_index=0", 101010},
      {"TEXT_STYLE face_index=3", 101240},  // two faces listed
      {"TEXT_STYLE slot=8, size=3", 101000},
  });
}

TEST_F(TextCommands, TextInfoReadsTheTextStateRecordWhichFollowsSlotZeroOnly) {
  ASSERT_TRUE(
      run("TEXT_INFO colour2=1, result=v0\n"
          "TEXT_STYLE slot=2, size=40\n"
          "TEXT_INFO size=1, result=v1\n"
          "TEXT_STYLE size=30, colour=0x102030\n"
          "TEXT_INFO colour2=1, result=v2\n"
          "TEXT_INFO size=1, colour=1, result=v3\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(0), -1);
  EXPECT_EQ(h->var(1), 20);
  EXPECT_EQ(h->var(2), 0xFFFFFF);
  EXPECT_EQ(h->var(3), 0x102030);  // colour comes before size in the selector order
  EXPECT_EQ(h->engine->text.slot(2).size, 40);
}

TEST_F(TextCommands, StyleOperatorsAreBoundedButPlainValuesAreStoredAsGiven) {
  struct Case {
    const char* change;
    int64_t size;
  };
  for (const Case& c : {Case{"size+=300", 256}, Case{"size-=300", 0}, Case{"size=300", 300},
                        Case{"size*=2", 40}, Case{"size/=0", 20}}) {
    SCOPED_TRACE(c.change);
    reset();
    ASSERT_TRUE(run(std::string("TEXT_STYLE slot=1, ") + c.change)) << h->lastMessage();
    EXPECT_EQ(h->engine->text.slot(1).size, c.size);
  }
}

TEST_F(TextCommands, TextInfoListsFacesAndMeasuresText) {
  ASSERT_TRUE(
      run("TEXT_INFO face_count=1, result=v0\n"
          "TEXT_INFO face_name=1, result=s0\n"
          "TEXT_INFO face_flag=1, face=2, result=v1\n"
          "TEXT_INFO text_width=1, text=\"Aあ\", result=v2\n"
          "TEXT_INFO text_height=1, text=\"Aあ\", result=v3\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(0), 2);
  EXPECT_EQ(h->text(4), "Fixed");  // the default face: the first, no preferred one is listed
  EXPECT_EQ(h->var(1), 1);
  EXPECT_EQ(h->var(2), 10 + 20);  // fixed pitch, size 20
  EXPECT_EQ(h->var(3), 20);
  expectMessages({
      {"TEXT_INFO face_name=1, face=0, result=s0", 101010},
      {"TEXT_INFO face_flag=1, face=3, result=v0", 101240},
  });
}

TEST_F(TextCommands, FaceByNameIsExactAndAnUnknownNameKeepsTheFace) {
  ASSERT_TRUE(
      run("TEXT_STYLE slot=1, face_name=\"Proportional\"\nTEXT_STYLE slot=2, "
          "face_name=\"proportional\"\n"))
      << h->lastMessage();
  EXPECT_EQ(h->engine->text.slot(1).face, 1);
  EXPECT_EQ(h->engine->text.slot(2).face, 0);
}

TEST_F(TextCommands, LayerDrawOnAMissingTargetDoesNothingAndCreatesNoOtherLayer) {
  ASSERT_TRUE(run("LAYER_DRAW name=\"ghost\", second=\"made\", brightness=1, value=999"))
      << h->lastMessage();
  EXPECT_EQ(layer("W0/made"), nullptr);
  EXPECT_TRUE(reported.empty());
}

TEST_F(TextCommands, LayerDrawCreatesMissingExtraLayersAndRefusesSets) {
  ASSERT_TRUE(run("LAYER_DRAW name=\"t\", second=\"made\", third=\"also\", third_index=2"))
      << h->lastMessage();
  EXPECT_NE(layer("W0/made"), nullptr);
  EXPECT_NE(layer("W0/also.2"), nullptr);
  expectMessages(
      {{"LAYER name=\"g/\", order=2, width=4, height=4\nLAYER_DRAW name=\"t\", second=\"g/\"",
        101291}});
}

TEST_F(TextCommands, TheWalkChecksEachSelectorsConditions) {
  expectMessages({
      {"LAYER_DRAW name=\"t\", brightness=1, value=257", 101000},
      {"LAYER_DRAW name=\"t\", brightness=1, value=-1", 101000},  // low 32 bits, unsigned
      {"LAYER_DRAW name=\"t\", crop=1, value=16", 101000},
      {"LAYER_DRAW name=\"t\", resize_nearest=1, width=0, height=5", 101000},
      {"LAYER_DRAW name=\"t\", resize_nearest=1, width=5, height=8193", 101000},
      {"LAYER_DRAW name=\"t\", rotate=1, y1=3", 101282},
      {"LAYER_DRAW name=\"t\", mosaic=4, x0=1", 101283},
      {"LAYER_DRAW name=\"t\", shuffle=4, x1=1", 101284},
      {"LAYER_DRAW name=\"t\", swap=1, second=\"b\", x0=0", 101281},
      {"LAYER_DRAW name=\"t\", swap=1", 101297},
      {"LAYER_DRAW name=\"t\", blit=1", 101298},
      {"LAYER_DRAW name=\"t\", move=1", 101296},
  });
}

TEST_F(TextCommands, TheWalkEndsWithTheStyleSlotBackAtZero) {
  ASSERT_TRUE(run("LAYER_DRAW name=\"t\", text_style=3\nTEXT_INFO face_name=1, result=s0"))
      << h->lastMessage();
  EXPECT_EQ(h->engine->text.currentSlot, 0);
  expectMessages({{"LAYER_DRAW name=\"t\", text_style=8", 101000}});
}

TEST_F(TextCommands, DrawTextUsesTheChosenSlotAtTheRectangleCorner) {
  ASSERT_TRUE(
      run("TEXT_STYLE slot=1, size=4, antialias=0, cell_fill=1, gradient=0, colour=0x00FF00\n"
          "LAYER_DRAW name=\"t\", text=\"AB\", x0=2, y0=3, text_style=1, draw_text=1\n"))
      << h->lastMessage();
  const Layer& t = *layer("W0/t");
  EXPECT_TRUE(t.hasAlpha);
  // One ink pixel per character; a one-byte character of the fixed face advances 2.
  EXPECT_EQ(t.source->argb(2, 3), 0xFF00FF00u);
  EXPECT_EQ(t.source->argb(4, 3), 0xFF00FF00u);
  EXPECT_EQ(t.source->argb(3, 3), 0x00808080u);  // transparent pixels load as mid-grey
  EXPECT_EQ(h->engine->text.currentSlot, 0);
}

TEST_F(TextCommands, DrawTextWithoutTextFailsWithoutAMessage) {
  run("LAYER_DRAW name=\"t\", draw_text=1\nv0 = 1");
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(h->var(0), 0);
}

}  // namespace
}  // namespace vx
