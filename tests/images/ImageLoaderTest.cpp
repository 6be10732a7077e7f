// Loading pictures into a layer record through the resource store: the extension
// probe, the decoder chosen by the data kind, the messages of each failure and the
// normalisation after a load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ImageTestSupport.h"
#include "graphics/Layer.h"
#include "graphics/codecs/GifReader.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/ImageLoader.h"
#include "graphics/images/VcgFormat.h"
#include "messages/MessageNumbers.h"
#include "resources/GameDirFixture.h"
#include "resources/codecs/BlockCompressor.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"

namespace vx::images {
namespace {

using test::patternPixels;
using test::vcgFile;

std::vector<uint8_t> pngOf(int width, int height) {
  auto p = patternPixels(width, height);
  return codecs::encodePng(p.data(), width, height, width * 4);
}
std::vector<uint8_t> webpOf(int width, int height) {
  auto p = patternPixels(width, height);
  return codecs::encodeWebP(p.data(), width, height, width * 4, 4, -1);
}

// A 2 x 1 bitmap of 32 bits per pixel, bottom-up.
std::vector<uint8_t> bmp32() {
  ByteWriter w;
  w.text("BM");
  w.u32(62);  // file size
  w.u32(0);   // reserved
  w.u32(54);  // pixel offset
  w.u32(40);  // info header size
  w.u32(2);   // width
  w.u32(1);   // height
  w.u16(1);   // planes
  w.u16(32);  // bits per pixel
  w.u32(0);   // no compression
  w.u32(8);   // image size
  w.zeros(16);
  for (uint8_t b : {10, 20, 30, 0x80, 40, 50, 60, 0}) w.u8(b);  // B G R A, B G R A
  return w.take();
}

class ImageLoaderTest : public test::GameDirTest {
 protected:
  // 0 on success; the layer's size and the messages reported are kept.
  int load(std::string_view name) {
    return loadImageIntoLayer(layer_commands::imageLoading(*engine), layer, name, true);
  }
  std::string size() const {
    return std::to_string(layer.width) + "x" + std::to_string(layer.height);
  }
  Layer layer;
};

TEST_F(ImageLoaderTest, MissingOrEmptyNameGivesOneTransparentPixel) {
  engine->settings.game.imageExtensions = {1, 2, 3, 4, 5, 6, 0};
  for (std::string_view name : {"", "cg/nothing", "cg/nothing.png"}) {
    layer.allocateSurface(5, 5, "");
    layer.hasAlpha = true;
    EXPECT_EQ(load(name), 0) << name;
    EXPECT_EQ(size(), "1x1") << name;
    EXPECT_EQ(layer.nominalWidth, 1);
    EXPECT_EQ(layer.source->argb(0, 0), 0u);
    EXPECT_FALSE(layer.hasAlpha);
  }
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ImageLoaderTest, ExtensionProbeOrderAndGivenExtensions) {
  writeFile("cg/a.png", pngOf(2, 1));
  writeFile("cg/a.webp", webpOf(3, 1));
  writeFile("cg/b.webp", webpOf(4, 1));
  writeFile("cg/c.bmp", bmp32());
  struct Case {
    std::array<uint8_t, 7> order;
    const char* name;
    const char* size;
  };
  const Case cases[] = {
      {{1, 6}, "cg/a", "2x1"},
      {{6, 1}, "CG/A", "3x1"},
      {{9, 0, 6}, "cg/a", "3x1"},   // unknown and empty slots are skipped
      {{6, 1}, "cg/a.png", "2x1"},  // a given extension is looked up alone
      {{1, 2}, "cg/b.png", "1x1"},  // ... even when another extension would be found
      {{6}, "cg/b.png", "1x1"},
      {{1}, "cg/c", "1x1"},  // .bmp is not in the list
      {{2}, "cg/c", "2x1"},
      {{}, "cg/a", "1x1"},  // an empty list finds nothing without an extension
  };
  for (const Case& c : cases) {
    engine->settings.game.imageExtensions = c.order;
    EXPECT_EQ(load(c.name), 0) << c.name;
    EXPECT_EQ(size(), c.size) << c.name;
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(ImageLoaderTest, LoadedPicturesAreNormalised) {
  writeFile("c.bmp", bmp32());
  ASSERT_EQ(load("c.bmp"), 0);
  // The 32-bit bitmap keeps its alpha; its alpha-0 pixel becomes transparent grey.
  EXPECT_TRUE(layer.hasAlpha);
  EXPECT_EQ(layer.source->argb(0, 0), 0x801E140Au);
  EXPECT_EQ(layer.source->argb(1, 0), 0x00808080u);
  EXPECT_EQ(layer.nominalWidth, 2);
  EXPECT_EQ(layer.nominalHeight, 1);

  auto pixels = patternPixels(6, 4);
  pixels[3] = 0;  // one transparent pixel
  writeFile("p.png", codecs::encodePng(pixels.data(), 6, 4, 24));
  ASSERT_EQ(load("p.png"), 0);
  EXPECT_TRUE(layer.hasAlpha);
  EXPECT_EQ(layer.source->argb(0, 0), 0x00808080u);
  EXPECT_EQ(std::memcmp(layer.source->pixel(1, 0), &pixels[4], 4), 0);

  auto opaque = test::gradientPixels(16, 8);
  writeFile("j.jpg", codecs::encodeJpeg(opaque.data(), 16, 8, 64, 95));
  ASSERT_EQ(load("j.jpg"), 0);
  EXPECT_EQ(size(), "16x8");
  EXPECT_FALSE(layer.hasAlpha);
  EXPECT_EQ(layer.source->pixel(3, 3)[3], 255);
  EXPECT_LE(test::maxDifference(layer.source->data(), opaque.data(), opaque.size()), 24);
}

// Every data kind through a pack entry that carries it, with the message of a failure.
TEST_F(ImageLoaderTest, DecoderByKindAndTheirFailures) {
  using resources::DataKind;
  auto kind = [](DataKind k) { return std::optional<uint8_t>(static_cast<uint8_t>(k)); };
  const std::vector<uint8_t> garbage(64, 0x33);
  std::vector<uint8_t> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0,
                              0,   0,   3,   0,   0, 0, 9, 0, 0, 0, 7};
  struct Case {
    const char* name;
    std::optional<uint8_t> kind;
    std::vector<uint8_t> bytes;
    int result;
    const char* size;  // after a success
    int message;       // 0: none
    const char* box;   // "" : none
  };
  const Case cases[] = {
      {"k/png.png", kind(DataKind::Png), pngOf(3, 2), 0, "3x2", 0, ""},
      {"k/vcg.png", kind(DataKind::Vcg),
       encodeVcg(patternPixels(5, 3).data(), 5, 3, 20, VcgMethod::Block), 0, "5x3", 0, ""},
      {"k/webp.png", kind(DataKind::WebP), webpOf(7, 2), 0, "7x2", 0, ""},
      {"k/model.png", kind(DataKind::Psb), garbage, 0, "2x2", 0, ""},
      {"k/bad.png", kind(DataKind::Png), garbage, -1, "", msg::kPngUnreadable, ""},
      {"k/bad.jpg", kind(DataKind::Jpeg), garbage, -1, "", msg::kJpegUnreadable, ""},
      {"k/wide.jpg", kind(DataKind::Jpeg),
       [] {
         std::vector<uint8_t> row(8193 * 4, 0x40);
         return codecs::encodeJpeg(row.data(), 8193, 1, row.size(), 50);
       }(),
       -1, "", msg::kImageTooLarge, ""},
      {"k/grey.jpg", kind(DataKind::Jpeg),
       [] {
         std::vector<uint8_t> p(6 * 3 * 4, 0x70);
         return codecs::encodeJpeg(p.data(), 6, 3, 24, 90, codecs::JpegPlanes::Alpha);
       }(),
       0, "6x3", 0, ""},
      {"k/bad.gif", kind(DataKind::Gif), garbage, -1, "", msg::kGifUnreadable, ""},
      {"k/bad.bmp", kind(DataKind::Bmp), garbage, -1, "", msg::kNotBitmap, ""},
      {"k/layers.png", kind(DataKind::Psd), psd, -1, "", msg::kPsdUnsupported, ""},
      {"k/sound.png", kind(DataKind::Wav), garbage, -1, "", msg::kUnsupportedImageType, ""},
      {"k/other.png", kind(DataKind::Other), garbage, -1, "", msg::kUnsupportedImageType, ""},
      {"k/notriff.png", kind(DataKind::WebP), garbage, -1, "", 0, "File Check Error."},
      {"k/short.png", kind(DataKind::Vcg), std::vector<uint8_t>(55, 0x33), -1, "", 0,
       "File Check Error."},
      {"k/badmagic.png", kind(DataKind::Vcg), garbage, -1, "", msg::kImageTooLarge,
       "File Check Error."},
      {"k/wide.png", kind(DataKind::Vcg), vcgFile(8193, 1, 1, 0, 0, 0, 0), -1, "",
       msg::kImageTooLarge, ""},
      {"k/tall.png", kind(DataKind::Vcg), vcgFile(1, 8193, 1, 0, 0, 0, 0), -1, "",
       msg::kImageTooLarge, ""},
      {"k/zlib1.png", kind(DataKind::Vcg), vcgFile(2, 2, 1, 16, 8, 0, 0, garbage), -1, "", 0,
       "Uncompress Status Error 1."},
      {"k/zlib2.png", kind(DataKind::Vcg), vcgFile(2, 2, 1, 0, 0, 16, 8, garbage), -1, "", 0,
       "Uncompress Status Error 2."},
      {"k/block2.png", kind(DataKind::Vcg), vcgFile(2, 2, 2, 0, 0, 16, 8, garbage), -1, "", 0,
       "Uncompress Status Error 1."},
      {"k/magic.png", kind(DataKind::Vcg), vcgFile(1, 1, 0, 0, 0, 0, 0, {1, 2, 3, 4}, false), 0,
       "1x1", 0, "File Check Error."},
  };
  std::vector<resources::PackSourceEntry> entries;
  for (const Case& c : cases) entries.push_back({c.name, c.bytes, c.kind});
  writePack("data.vpf", entries);
  ASSERT_EQ(resources::openPackArchives(engine->resources), 0);
  for (const Case& c : cases) {
    reported.clear();
    const size_t boxesBefore = boxes().size();
    engine->process.abortFlag = 0;
    EXPECT_EQ(load(c.name), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(size(), c.size) << c.name;
    }
    EXPECT_EQ(reported.empty() ? 0 : reported.front(), c.message) << c.name;
    // The plain boxes of the decoders (the error dialogs of numbered messages are
    // boxes too, so only these texts are looked for).
    std::string plain;
    for (size_t i = boxesBefore; i < boxes().size(); ++i)
      if (boxes()[i].find("Error") != std::string::npos) plain += boxes()[i] + "|";
    if (*c.box) {
      EXPECT_NE(plain.find(c.box), std::string::npos) << c.name << ": " << plain;
    } else {
      EXPECT_EQ(plain, "") << c.name;
    }
  }
}

TEST_F(ImageLoaderTest, VcgOfTheLargestSizeLoadsAndOneMoreIsRefused) {
  // Parts that unpack nothing leave the cleared surface: the size limits are tested
  // without megabytes of data.
  writeFile("max.vcg", vcgFile(8192, 8192, 2, 0, 0, 0, 0));
  ASSERT_EQ(load("max.vcg"), 0);
  EXPECT_EQ(size(), "8192x8192");
  EXPECT_TRUE(layer.hasAlpha);
  EXPECT_EQ(layer.source->argb(8191, 8191), 0x00808080u);
  writeFile("over.vcg", vcgFile(8193, 8192, 2, 0, 0, 0, 0));
  EXPECT_EQ(load("over.vcg"), -1);
  EXPECT_EQ(reported, std::vector<int>{msg::kImageTooLarge});
  EXPECT_EQ(size(), "8192x8192");  // the failed load leaves the old picture
}

TEST_F(ImageLoaderTest, VcgThroughTheCompositorsTwoWorkers) {
  engine->compositor = std::make_unique<Compositor>(SimdLevel::Plain, 2);
  ASSERT_TRUE(engine->compositor->ready());
  auto pixels = patternPixels(33, 17);
  for (uint32_t method = 0; method < kVcgMethodCount; ++method) {
    writeFile("m.vcg", encodeVcg(pixels.data(), 33, 17, 33 * 4, static_cast<VcgMethod>(method)));
    ASSERT_EQ(load("m.vcg"), 0) << method;
    EXPECT_EQ(std::memcmp(layer.source->data(), pixels.data(), pixels.size()), 0) << method;
  }
  EXPECT_GT(engine->compositor->pool().jobsRun(1), 0u);
}

}  // namespace
}  // namespace vx::images

namespace vx::images {
namespace {

// A GIF with a transparent index: those pixels are fully transparent (and become
// transparent grey), the layer has alpha and keeps the frame records.
TEST_F(ImageLoaderTest, GifTransparentIndexGivesAlpha) {
  // VX_TESTDATA overrides the build-time location (worktrees sit elsewhere).
  const char* data = std::getenv("VX_TESTDATA");
  const std::filesystem::path suite =
      std::filesystem::path(data ? data : VX_TESTDATA_DIR) / "gif/pygif-test-suite";
  std::ifstream gifFile(suite / "transparent.gif", std::ios::binary);
  std::ifstream rgbaFile(suite / "four-colors-transparent.rgba", std::ios::binary);
  if (!gifFile || !rgbaFile) GTEST_SKIP() << "no GIF test data";
  const std::vector<uint8_t> gif{std::istreambuf_iterator<char>(gifFile), {}};
  const std::vector<uint8_t> rgba{std::istreambuf_iterator<char>(rgbaFile), {}};
  // The reader must read its own conformance file: a failure here is a failure.
  ASSERT_TRUE(codecs::decodeGif(gif).ok()) << "the GIF reader refused transparent.gif";
  writeFile("t.gif", gif);
  ASSERT_EQ(load("t.gif"), 0);
  ASSERT_EQ(size(), "2x2");
  ASSERT_EQ(rgba.size(), 16u);
  EXPECT_TRUE(layer.hasAlpha);
  ASSERT_NE(layer.gifFrames, nullptr);
  EXPECT_EQ(layer.gifFrames->frames.size(), 1u);
  for (int i = 0; i < 4; ++i) {
    const uint8_t* p = layer.source->pixel(i % 2, i / 2);
    const uint8_t* e = &rgba[i * 4];
    EXPECT_EQ(p[3], e[3]) << i;
    if (e[3] == 0) {
      EXPECT_EQ(layer.source->argb(i % 2, i / 2), 0x00808080u) << i;
    } else {
      EXPECT_EQ(p[0], e[2]) << i;
      EXPECT_EQ(p[1], e[1]) << i;
      EXPECT_EQ(p[2], e[0]) << i;
    }
  }
}

}  // namespace
}  // namespace vx::images
