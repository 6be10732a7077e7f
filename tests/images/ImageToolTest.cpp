// vxtool's picture commands, run in-process: a picture written as the player loads it,
// .vcg files in every method, frame packs from PNG and JPEG frames, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageTestSupport.h"
#include "graphics/images/FramePack.h"
#include "graphics/images/VcgFormat.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "vxtool/ToolCommands.h"

namespace vx::images {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the temporary directory, named after the test, so tests
// never read each other's files.
class ImageToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vx-imagetool-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an earlier run of the same test left behind before the folder is made again.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) { return (dir / name).string(); }
  void write(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as empty.
  std::vector<uint8_t> read(const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(ImageToolTest, ImageWritesThePictureAsThePlayerLoadsIt) {
  auto pixels = test::patternPixels(5, 4);
  // Byte 7 is the alpha of the second pixel (x = 1, y = 0). Its colour bytes 4 to 6 are expected
  // as 0x80, and its alpha stays 0.
  pixels[7] = 0;  // a transparent pixel: the player turns it into 0x00808080
  // The space and the upper-case extension in the name must not stop the load. 20 is the row
  // stride, 5 pixels × 4 bytes.
  write("In Put.PNG", codecs::encodePng(pixels.data(), 5, 4, 20));
  ASSERT_EQ(tool::runTool({"image", path("In Put.PNG"), "-o", path("out.png")}), 0);
  codecs::PngImage png;
  ASSERT_TRUE(codecs::decodePng(read("out.png"), png));
  auto expected = pixels;
  expected[4] = expected[5] = expected[6] = 0x80;
  EXPECT_EQ(png.pixels, expected);

  write("bad.png", std::vector<uint8_t>(30, 7));
  EXPECT_NE(tool::runTool({"image", path("bad.png"), "-o", path("never.png")}), 0);
  EXPECT_NE(tool::runTool({"image", path("missing.png"), "-o", path("never.png")}), 0);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
  // Exit code 2 is what these tests get for wrong arguments: no output here, method 4, and a value
  // list of the wrong length further down.
  EXPECT_EQ(tool::runTool({"image", path("bad.png")}), 2);  // no output named
}

TEST_F(ImageToolTest, VcgInEveryMethodLoadsBackExactly) {
  const auto pixels = test::patternPixels(19, 7);
  write("in.png", codecs::encodePng(pixels.data(), 19, 7, 19 * 4));
  // Methods 0 to 3 must each load back to the exact pixels through the image command, and the
  // header must record the method given.
  for (const char* method : {"0", "1", "2", "3"}) {
    ASSERT_EQ(tool::runTool({"vcg", path("in.png"), "-o", path("out.vcg"), "--method", method}), 0)
        << method;
    ASSERT_EQ(tool::runTool({"image", path("out.vcg"), "-o", path("back.png")}), 0) << method;
    codecs::PngImage png;
    ASSERT_TRUE(codecs::decodePng(read("back.png"), png));
    EXPECT_EQ(png.pixels, pixels) << method;
    VcgHeader header;
    ASSERT_TRUE(readVcgHeader(read("out.vcg"), header));
    EXPECT_EQ(header.method, static_cast<uint32_t>(method[0] - '0'));
  }
  EXPECT_EQ(tool::runTool({"vcg", path("in.png"), "-o", path("x.vcg"), "--method", "4"}), 2);
}

TEST_F(ImageToolTest, FramePackFromPngAndJpegFrames) {
  const auto a = test::gradientPixels(8, 6);
  write("a.png", codecs::encodePng(a.data(), 8, 6, 32));
  const auto jpeg = codecs::encodeJpeg(a.data(), 8, 6, 32, 80);
  write("b.jpg", jpeg);
  ASSERT_EQ(tool::runTool({"framepack", path("a.png"), path("b.jpg"), "-o", path("walk.fpk"),
                           "--alpha", "--values", "1,-2,3"}),
            0);
  auto pack = FramePack::parse(read("walk.fpk"));
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->frameCount(), 2);
  EXPECT_TRUE(pack->hasAlpha());
  // -2 in the value list is stored as its 32-bit two's-complement form, 0xFFFFFFFE.
  EXPECT_EQ(pack->headerValue(1), 0xFFFFFFFEu);
  // A JPEG frame is stored as it was; a PNG frame is converted.
  EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), pack->colour(1).begin(), pack->colour(1).end()));
  codecs::JpegInfo info;
  // The PNG frame 0 became a JPEG of the same width. With --alpha, its alpha is kept as a separate
  // one-component JPEG.
  ASSERT_TRUE(codecs::readJpegInfo(pack->colour(0), info));
  EXPECT_EQ(info.width, 8);
  ASSERT_TRUE(codecs::readJpegInfo(pack->alpha(0), info));
  EXPECT_EQ(info.components, 1);

  write("c.gif", {1, 2, 3});
  EXPECT_NE(tool::runTool({"framepack", path("c.gif"), "-o", path("x.fpk")}), 0);
  // Three values were accepted above, but a list of two is refused with code 2.
  EXPECT_EQ(tool::runTool({"framepack", path("a.png"), "-o", path("x.fpk"), "--values", "1,2"}), 2);
}

}  // namespace
}  // namespace vx::images
