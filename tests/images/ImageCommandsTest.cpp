// The image commands end to end: frame packs attached to a layer and queried, layer
// pictures saved by FILE_OP in every format, preloading, and the missing-layer message.
#include <filesystem>

#include "ImageTestSupport.h"
#include "graphics/images/FramePack.h"
#include "graphics/images/VcgFormat.h"
#include "messages/MessageNumbers.h"
#include "resources/FileLayer.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"
#include "support/ScriptHarness.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::images {
namespace {

namespace fs = std::filesystem;
using script::testing::ScriptHarness;

// Each test gets a temporary game folder, a script harness whose engine is attached to it, and a
// layer "W0/a" on a 64 x 64 screen; reported collects the message numbers the engine sends.
class ImageCommandsTest : public ::testing::Test {
 protected:
  // SetUp only calls fresh, so a test that needs a clean engine for each case can call fresh
  // again.
  void SetUp() override { fresh(); }
  // A new engine on the game folder with the layer "W0/a" of 3 x 2 patterned pixels.
  void fresh() {
    // Replacing the harness destroys the previous engine. Any script state or abort from an
    // earlier case is gone, and layer is then taken from the new engine's tree.
    harness = std::make_unique<ScriptHarness>();
    Engine& e = *harness->engine;
    // The engine is attached to the folder before any script runs, so file commands and the writes
    // done through write and read resolve inside dir.
    game.attach(e);
    // Only the number of each report is kept; the tests compare the first number reported with the
    // expected message.
    e.messages.onReport = [this](int number, std::string_view) { reported.push_back(number); };
    reported.clear();
    ASSERT_TRUE(e.trees.setupScreen(64, 64));
    ObjectNode* node = e.trees.layers.create("W0/a", false, 1);
    layer = &makeLayerRecord(*node);
    layer->allocateSurface(3, 2, "");
    const auto pixels = test::patternPixels(3, 2);
    // The pattern is copied straight into the surface (3 x 2 x 4 = 24 bytes), so a saved file can
    // be compared byte for byte with patternPixels(3, 2).
    std::memcpy(layer->source->data(), pixels.data(), pixels.size());
    layer->hasAlpha = true;
  }
  void write(const fs::path& relative, const std::vector<uint8_t>& bytes) {
    game.writeFile(relative, bytes);
  }
  std::vector<uint8_t> read(const fs::path& relative) { return game.readFile(relative); }
  ScriptHarness& h() { return *harness; }
  bool run(const std::string& body) {
    ScriptHarness& h = *harness;
    // The three globals are read back as var(0), var(1) and var(2) in the order they are declared
    // here. The body is followed by WAIT 1, and frames(1) runs that one frame.
    if (!h.load("global int n\nglobal int m\nglobal int k\n*SYSTEM_START\n" + body + "WAIT 1\n"))
      return false;
    h.frames(1);
    // The result is false when the script fails to load or the run aborted, so failure cases
    // expect false together with a reported number.
    return !h.aborted();
  }

  test::TemporaryGameDirectory game;
  // dir binds to game's path, which works because game is declared, and so constructed, before
  // dir.
  const fs::path& dir = game.path();
  std::unique_ptr<ScriptHarness> harness;
  Layer* layer = nullptr;
  std::vector<int> reported;
};

TEST_F(ImageCommandsTest, PackAttachShowsFramesAndPackInfoReadsTheHeader) {
  FramePackSource source;
  // The first byte of each pixel is blue, so the first frame is red and the second is blue. The
  // stride 32 is 8 pixels of 4 bytes.
  for (uint32_t rgb : {0xFF0000u, 0x0000FFu}) {
    std::vector<uint8_t> p(8 * 4 * 4);
    for (size_t i = 0; i < p.size(); i += 4)
      p[i] = rgb & 0xFF, p[i + 1] = 0, p[i + 2] = rgb >> 16, p[i + 3] = 255;
    source.colour.push_back(codecs::encodeJpeg(p.data(), 8, 4, 32, 95));
  }
  source.values = {11, 22, 0xFFFFFFFF};
  write("anim/walk.fpk", writeFramePack(source));
  // frame=99 is beyond the count of two and shows the last, blue frame. When both header2 and
  // header3 are given, the result is 22 from header2. header3 alone reads 0xFFFFFFFF, which comes
  // out as -1.
  ASSERT_TRUE(
      run("PACK_ATTACH name=\"a\" file=\"anim/walk.fpk\" frame=99\n"
          "PACK_INFO name=\"a\" result=n frames=1\n"
          "PACK_INFO name=\"a\" result=m header2=1 header3=1\n"
          "PACK_INFO name=\"a\" result=k header3=1\n"))
      << h().lastMessage();
  EXPECT_EQ(h().var(0), 2);
  EXPECT_EQ(h().var(1), 22);
  EXPECT_EQ(h().var(2), -1);
  // Showing the 8 x 4 frame replaced the layer's 3 x 2 surface.
  EXPECT_EQ(layer->width, 8);
  EXPECT_EQ(layer->height, 4);
  EXPECT_GT(layer->source->pixel(0, 0)[0], 200);  // blue: the last frame
  EXPECT_LT(layer->source->pixel(0, 0)[2], 50);
}

TEST_F(ImageCommandsTest, PackFreeLeavesNothingToQuery) {
  FramePackSource source;
  source.colour = {codecs::encodeJpeg(test::gradientPixels(4, 4).data(), 4, 4, 16, 90)};
  write("one.fpk", writeFramePack(source));
  ASSERT_TRUE(
      run("PACK_ATTACH name=\"a\" file=\"one.fpk\"\nPACK_INFO name=\"a\" result=n frames=1\n"
          "PACK_FREE name=\"a\"\nPACK_INFO name=\"a\" result=m frames=1\n"))
      << h().lastMessage();
  EXPECT_EQ(h().var(0), 1);
  EXPECT_EQ(h().var(1), 0);
  EXPECT_EQ(layer->framePack, nullptr);
  EXPECT_EQ(layer->width, 3);  // attaching alone shows nothing
}

// A failed run aborts the engine, so fresh starts each case on a new one.
TEST_F(ImageCommandsTest, MissingLayerOrPackFileStopsTheRun) {
  struct Case {
    const char* script;
    int message;
  };
  const Case cases[] = {
      {"PACK_ATTACH name=\"nobody\" file=\"one.fpk\"\n", msg::kLayerMissing},
      {"PACK_INFO name=\"a\" index=3 result=n frames=1\n", msg::kLayerMissing},  // "a.3"
      {"FILE_OP path=\"x\" layer=\"zz\"\n", msg::kLayerMissing},
      {"PACK_ATTACH name=\"a\" file=\"none.fpk\"\n", msg::kFileNotFound},
      {"PACK_ATTACH name=\"a\" file=\"junk.fpk\"\n", msg::kJpegUnreadable},
  };
  // junk.fpk exists, so its case fails on the content rather than on a missing file.
  write("junk.fpk", std::vector<uint8_t>(20, 1));
  for (const Case& c : cases) {
    fresh();
    EXPECT_FALSE(run(c.script)) << c.script;
    EXPECT_FALSE(reported.empty()) << c.script;
    if (!reported.empty()) {
      EXPECT_EQ(reported.front(), c.message) << c.script;
    }
  }
}

TEST_F(ImageCommandsTest, FileOpSavesTheLayerInTheChosenFormat) {
  fs::create_directories(dir / "shots");  // a save does not make folders
  ASSERT_TRUE(
      run("FILE_OP path=\"shots/plain\" layer=\"a\"\n"
          "FILE_OP path=\"shots/b\" layer=\"a\" as_bmp=1\n"
          "FILE_OP path=\"shots/j.jpg\" layer=\"a\" as_jpg=1 quality=100\n"
          "FILE_OP path=\"shots/w\" layer=\"a\" as_bmp=1 as_jpg=1 as_webp=1 quality=101\n"
          "FILE_OP path=\"shots/p\" layer=\"a\" as_webp=1 as_png=1 quality=0\n"))
      << h().lastMessage();
  const auto pixels = test::patternPixels(3, 2);
  codecs::PngImage png;
  ASSERT_TRUE(codecs::decodePng(read("shots/plain.png"), png));  // PNG by default, ".png" appended
  EXPECT_EQ(png.pixels, pixels);
  // 3 pixels of 3 bytes make 9 bytes per row, padded to 12. Two rows follow the 54-byte header.
  EXPECT_EQ(read("shots/b.bmp").size(), 54u + 2 * 12);
  EXPECT_FALSE(read("shots/j.jpg").empty());
  // A path that already ends in ".jpg" gets no second extension.
  EXPECT_FALSE(fs::exists(dir / "shots/j.jpg.jpg"));
  // w was given BMP, JPEG and WebP together and was saved as WebP.
  auto webp = read("shots/w.webp");
  std::vector<uint8_t> decoded(pixels.size());
  ASSERT_TRUE(codecs::decodeWebP(webp, decoded.data(), 3, 2));
  EXPECT_EQ(decoded, pixels);                     // quality 101: lossless
  EXPECT_TRUE(fs::exists(dir / "shots/p.webp"));  // switches are checked in order: WebP is last
}

// The save folder is made by the first write into it, whichever command that is; other
// folders are still not made.
TEST_F(ImageCommandsTest, FileOpIntoTheSaveFolderBeforeAnySaveMakesTheFolder) {
  // The save folder is named with a trailing backslash and does not exist yet; only a save into it
  // may create it.
  h().engine->process.saveDirectory = "save\\";  // the player's default place
  ASSERT_FALSE(fs::exists(dir / "save"));
  ASSERT_TRUE(
      run("FILE_OP path=\"save/shot\" layer=\"a\"\nFILE_OP path=\"none/shot\" layer=\"a\"\n"))
      << h().lastMessage();
  codecs::PngImage png;
  EXPECT_TRUE(codecs::decodePng(read("save/shot.png"), png));
  EXPECT_FALSE(fs::exists(dir / "none"));
  ASSERT_EQ(h().boxes.size(), 1u);  // only the save outside the save folder failed
  // The one box names the path whose folder was missing.
  EXPECT_NE(h().boxes.back().find("none"), std::string::npos);
}

TEST_F(ImageCommandsTest, SaveToAnImpossiblePlaceShowsABoxAndGoesOn) {
  // A folder named taken.png blocks creating the file. The script still reaches n = 5, so the
  // failure only shows a box.
  fs::create_directories(dir / "taken.png");
  ASSERT_TRUE(run("FILE_OP path=\"taken\" layer=\"a\"\nn = 5\n")) << h().lastMessage();
  EXPECT_EQ(h().var(0), 5);
  ASSERT_FALSE(h().boxes.empty());
  EXPECT_NE(h().boxes.back().find("[SavePNG] File Create Error."), std::string::npos);
}

TEST_F(ImageCommandsTest, PreloadCopiesIntoABank) {
  write("data/x.png", {1, 2, 3});
  // "Data/X.png" and "data/x.png" end up as one entry in bank 2, stored as "data\\x.png".
  ASSERT_TRUE(
      run("FILE_OP path=\"Data/X.png\" preload_bank=2\nFILE_OP path=\"data/x.png\" preload_bank=2\n"
          "FILE_OP path=\"data/x.png\" preload_bank=1\nFILE_OP path=\"\" preload_bank=1\n"
          "FILE_OP path=\"data/x.png\" preload_bank=4\n"))  // no bank 4: nothing happens
      << h().lastMessage();
  EXPECT_TRUE(h().engine->resources.preload[1].entries.empty());  // emptied by the empty name
  const auto& group = h().engine->resources.preload[2];
  ASSERT_EQ(group.entries.size(), 1u);  // the second preload replaced the first
  EXPECT_EQ(group.entries[0].name, "data\\x.png");
  EXPECT_EQ(group.entries[0].kind, 2);
  EXPECT_EQ(group.entries[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ImageCommandsTest, LayerLoadsVcgAndJpegFilesThroughTheLoader) {
  const auto pixels = test::patternPixels(6, 5);
  write("cg/pic.vcg", encodeVcg(pixels.data(), 6, 5, 24, VcgMethod::Zlib));
  write("cg/photo.jpg", codecs::encodeJpeg(test::gradientPixels(7, 3).data(), 7, 3, 28, 90));
  h().engine->settings.game.imageExtensions = {1, 3};  // .png, then .jpg
  ASSERT_TRUE(run(
      "LAYER name=\"b\" order=2 file=\"CG/pic.vcg\"\nLAYER name=\"c\" order=3 file=\"cg/photo\"\n"))
      << h().lastMessage();
  ObjectNode* b = h().engine->trees.layers.find("W0/b", 0);
  ObjectNode* c = h().engine->trees.layers.find("W0/c", 0);
  ASSERT_TRUE(b && c);
  // VCG keeps the pixels exactly, alpha included, so the bytes must match the pattern.
  EXPECT_EQ(std::memcmp(layerOf(b)->source->data(), pixels.data(), pixels.size()), 0);
  EXPECT_TRUE(layerOf(b)->hasAlpha);
  // "cg/photo" finds the .jpg through the extension list.
  EXPECT_EQ(layerOf(c)->width, 7);
  // A JPEG picture loads without alpha.
  EXPECT_FALSE(layerOf(c)->hasAlpha);
}

}  // namespace
}  // namespace vx::images
