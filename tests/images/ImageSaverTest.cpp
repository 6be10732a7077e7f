// Saving layer pictures: exact BMP bytes, the quality rules per format, PNG with and
// without alpha, lossless WebP at quality 101, a close JPEG round trip and files that
// are replaced whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageTestSupport.h"
#include "graphics/images/ImageSaver.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"

namespace vx::images {
namespace {

// Each row is 2 pixels × 3 bytes = 6 bytes, padded to 8 because BMP rows are whole multiples of 4
// bytes, so the pixel data is 16 bytes after the 54-byte headers.
TEST(ImageSaver, Bmp24BytesAreExact) {
  // 2 x 2: top row red, green; bottom row blue, white (alpha is dropped).
  auto s = LayerSurface::allocate(2, 2, "");
  s->setArgb(0, 0, 0x80FF0000);
  s->setArgb(1, 0, 0x0000FF00);
  s->setArgb(0, 1, 0xFF0000FF);
  s->setArgb(1, 1, 0xFFFFFFFF);
  // Rows are written bottom row first, and each pixel as blue, green, red, so red 0xFF0000 becomes
  // 0, 0, 0xFF.
  const std::vector<uint8_t> expected = {
      'B',  'M', 70,   0,    0,    0,           // "BM", file size 54 + 16
      0,    0,   0,    0,                       // two reserved words
      54,   0,   0,    0,                       // pixel offset
      40,   0,   0,    0,                       // info header size
      2,    0,   0,    0,    2,    0,    0, 0,  // width, height (bottom-up)
      1,    0,   24,   0,                       // planes, bits
      0,    0,   0,    0,    0,    0,    0, 0, 0, 0, 0, 0,
      0,    0,   0,    0,    0,    0,    0, 0, 0, 0, 0, 0,  // six zero words
      0xFF, 0,   0,    0xFF, 0xFF, 0xFF, 0, 0,  // bottom row: blue, white, 2 bytes padding
      0,    0,   0xFF, 0,    0xFF, 0,    0, 0,  // top row: red, green, padding
  };
  EXPECT_EQ(encodeBmp24(*s), expected);
}

TEST(ImageSaver, QualityAndExtensionRules) {
  struct Case {
    SaveFormat format;
    std::optional<int64_t> given;
    int expected;
  };
  // PNG levels default to 5 and clamp to 0..9. JPEG defaults to 90 and clamps to 1..100, so 0
  // becomes 1. WebP defaults to 90 and keeps 100 as given. It turns 101 and above into -1 and
  // negatives into 0.
  const Case cases[] = {
      {SaveFormat::Png, std::nullopt, 5}, {SaveFormat::Png, 12, 9},
      {SaveFormat::Png, -3, 0},           {SaveFormat::Jpeg, std::nullopt, 90},
      {SaveFormat::Jpeg, 0, 1},           {SaveFormat::Jpeg, -7, 1},
      {SaveFormat::Jpeg, 500, 100},       {SaveFormat::WebP, std::nullopt, 90},
      {SaveFormat::WebP, 101, -1},        {SaveFormat::WebP, 5000, -1},
      {SaveFormat::WebP, -1, 0},          {SaveFormat::WebP, 100, 100},
  };
  // The failure message prints the format as its number and a missing quality as -999.
  for (const Case& c : cases)
    EXPECT_EQ(encoderQuality(c.format, c.given), c.expected)
        << int(c.format) << " " << c.given.value_or(-999);
  // The extension is added unless the name already ends in it, compared without case, and ".jpg"
  // counts for JPEG. Another format's extension is left in place, so "shot.png" saved as BMP gets
  // ".bmp" after it.
  EXPECT_EQ(withSaveExtension("save\\shot", SaveFormat::Png), "save\\shot.png");
  EXPECT_EQ(withSaveExtension("shot.PNG", SaveFormat::Png), "shot.PNG");
  EXPECT_EQ(withSaveExtension("shot.png", SaveFormat::Bmp), "shot.png.bmp");
  EXPECT_EQ(withSaveExtension("shot.jpg", SaveFormat::Jpeg), "shot.jpg");
  EXPECT_EQ(withSaveExtension("shot", SaveFormat::WebP), "shot.webp");
}

TEST(ImageSaver, PngKeepsPixelsWithOrWithoutAlpha) {
  const auto pixels = test::patternPixels(9, 5);
  auto s = test::surfaceOf(9, 5, pixels);
  // Levels 0 and 9 must both give back the exact pixels. Without alpha the decoded PNG is flagged
  // noAlpha.
  for (bool alpha : {true, false}) {
    for (int level : {0, 9}) {
      auto file = encodeSurface(*s, alpha, SaveFormat::Png, level);
      codecs::PngImage png;
      ASSERT_TRUE(codecs::decodePng(file, png));
      EXPECT_EQ(png.noAlpha, !alpha);
      auto expected = pixels;
      // With no alpha stored, decoding reads 255 at index 3 of each B, G, R, A pixel.
      if (!alpha)
        for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
      EXPECT_EQ(png.pixels, expected) << alpha << " " << level;
    }
  }
}

TEST(ImageSaver, WebPQuality101IsLossless) {
  const auto pixels = test::patternPixels(31, 17);
  auto s = test::surfaceOf(31, 17, pixels);
  // The -1 that encoderQuality gives for 101 goes straight to the encoder, and every colour byte
  // and the varying alpha must come back unchanged.
  auto file = encodeSurface(*s, true, SaveFormat::WebP, encoderQuality(SaveFormat::WebP, 101));
  int w = 0, h = 0;
  ASSERT_TRUE(codecs::readWebPHeader(file, w, h));
  std::vector<uint8_t> out(pixels.size());
  ASSERT_TRUE(codecs::decodeWebP(file, out.data(), w, h));
  EXPECT_EQ(out, pixels);
}

TEST(ImageSaver, JpegRoundTripIsClose) {
  const auto pixels = test::gradientPixels(64, 48);
  auto s = test::surfaceOf(64, 48, pixels);
  auto file =
      encodeSurface(*s, false, SaveFormat::Jpeg, encoderQuality(SaveFormat::Jpeg, std::nullopt));
  codecs::JpegDecoder decoder;
  codecs::JpegInfo info;
  ASSERT_TRUE(decoder.start(file, info));
  EXPECT_EQ(info.components, 3);
  std::vector<uint8_t> out(pixels.size());
  ASSERT_TRUE(decoder.decode(codecs::JpegPlanes::Colour, out.data(), 64 * 4, 64, 48));
  // JPEG is lossy, so the smooth gradient at the default quality of 90 may differ by up to 10 in
  // any byte.
  EXPECT_LE(test::maxDifference(out.data(), pixels.data(), out.size()), 10);
  // Baseline: the start-of-frame marker is SOF0.
  bool baseline = false;
  // Any 0xFF, 0xC0 pair found in the file counts as the frame marker.
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) baseline = true;
  EXPECT_TRUE(baseline);
}

TEST(ImageSaver, FilesAreReplacedWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() /
                 ("vx-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  const std::vector<uint8_t> first = {1, 2, 3}, second = {4, 5};
  EXPECT_TRUE(writeFileAtomically(dir / "a.bin", first));
  // The second content is shorter than the first. Reading back exactly {4, 5} shows the file was
  // replaced, not written over the old three bytes.
  EXPECT_TRUE(writeFileAtomically(dir / "a.bin", second));
  std::ifstream in(dir / "a.bin", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), second);
  EXPECT_FALSE(writeFileAtomically(dir / "missing" / "a.bin", first));
  EXPECT_FALSE(writeFileAtomically(dir / "folder", first));  // a folder is not replaced
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  size_t files = 0;
  // Only regular files at the top level are counted. "folder" is a directory, so a.bin is the one
  // file expected.
  for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left behind
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx::images
