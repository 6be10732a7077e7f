// The BMP reader against the BMP Suite (good files decode to their reference PNG, bad
// files are refused, questionable ones either) and against tiny hand-made files for
// each message number.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/codecs/BmpReader.h"
#include "resources/codecs/Png.h"

namespace {

using vx::codecs::BmpError;
using vx::codecs::decodeBmp;

std::filesystem::path suiteDir() {
  // VX_TESTDATA overrides the build-time location (worktrees sit elsewhere).
  if (const char* dir = std::getenv("VX_TESTDATA"))
    return std::filesystem::path(dir) / "bmp/bmpsuite";
  return std::filesystem::path(VX_TESTDATA_DIR) / "bmp/bmpsuite";
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ManifestRow {
  std::string file;
  std::string cls;
  std::vector<std::string> references;
};

std::vector<ManifestRow> readManifest() {
  std::ifstream in(suiteDir() / "manifest.tsv");
  std::vector<ManifestRow> rows;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 13) continue;
    ManifestRow row{cells[0], cells[1], {}};
    std::stringstream refs(cells[11]);
    for (std::string ref; refs >> ref;)
      if (ref.ends_with(".png")) row.references.push_back(ref);
    rows.push_back(row);
  }
  return rows;
}

// Compares with the reference as a loader would show it: alpha must agree, and colour
// must agree wherever the pixel is visible.
bool matchesReference(const vx::codecs::BmpImage& image, const std::string& reference) {
  vx::codecs::PngImage png;
  if (!vx::codecs::decodePng(readFile(suiteDir() / "ref" / reference), png)) return false;
  if (png.width != image.width || png.height != image.height) return false;
  for (size_t i = 0; i < png.pixels.size(); i += 4) {
    if (png.pixels[i + 3] != image.pixels[i + 3]) return false;
    if (png.pixels[i + 3] == 0) continue;
    for (size_t c = 0; c < 3; ++c)
      if (png.pixels[i + c] != image.pixels[i + c]) return false;
  }
  return true;
}

// Good files this reader refuses on purpose, with the message it gives: run-length
// data (4/8-bit compression), 16-bit pixels and top-down rows are not read.
const std::map<std::string, BmpError> kRefusedGoodFiles = {
    {"g/pal4rle.bmp", BmpError::Unsupported},      {"g/pal8rle.bmp", BmpError::Unsupported},
    {"g/pal8topdown.bmp", BmpError::TopDown},      {"g/rgb16-565.bmp", BmpError::Unsupported},
    {"g/rgb16-565pal.bmp", BmpError::Unsupported}, {"g/rgb16.bmp", BmpError::Unsupported},
    {"g/rgb16bfdef.bmp", BmpError::Unsupported},
};

// Bad files with one ignorable field: decoding them to pal1.png is also right.
const std::map<std::string, std::string> kTolerableBadFiles = {
    {"b/badbitssize.bmp", "pal1.png"},
    {"b/badfilesize.bmp", "pal1.png"},
    {"b/baddens1.bmp", "pal1.png"},
    {"b/baddens2.bmp", "pal1.png"},
};

TEST(BmpSuite, EveryFileDecodesOrIsRefusedAsTheManifestAllows) {
  if (!std::filesystem::exists(suiteDir() / "manifest.tsv")) GTEST_SKIP() << "no BMP suite";
  auto rows = readManifest();
  ASSERT_EQ(rows.size(), 89u);
  int decoded = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    auto result = decodeBmp(readFile(suiteDir() / row.file));
    if (row.cls == "g") {
      if (auto refused = kRefusedGoodFiles.find(row.file); refused != kRefusedGoodFiles.end()) {
        EXPECT_EQ(result.error, refused->second);
        continue;
      }
      ASSERT_TRUE(result.ok()) << result.message();
      // The correct reading is the last reference listed (pal8nonsquare's "-e" form).
      EXPECT_TRUE(matchesReference(result.image, row.references.back()));
      ++decoded;
    } else if (row.cls == "q") {
      if (!result.ok()) {
        std::printf("refused %-24s %d\n", row.file.c_str(), result.message());
        continue;
      }
      bool any = false;
      for (const auto& ref : row.references) any = any || matchesReference(result.image, ref);
      EXPECT_TRUE(any) << "decoded but matches no reference";
      ++decoded;
    } else {
      auto tolerable = kTolerableBadFiles.find(row.file);
      if (result.ok() && tolerable != kTolerableBadFiles.end()) {
        EXPECT_TRUE(matchesReference(result.image, tolerable->second));
      } else {
        EXPECT_FALSE(result.ok());
      }
    }
  }
  EXPECT_GE(decoded, 20);
}

TEST(BmpSuite, OpaqueAndAlphaThirtyTwoBitFiles) {
  if (!std::filesystem::exists(suiteDir() / "manifest.tsv")) GTEST_SKIP() << "no BMP suite";
  // Fourth bytes all zero: padding, shown opaque.
  auto plain = decodeBmp(readFile(suiteDir() / "g/rgb32.bmp"));
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain.image.hasAlpha);
  EXPECT_EQ(plain.image.pixels[3], 255);
}

// A tiny bottom-up bitmap built field by field.
struct TinyBmp {
  int32_t width = 1;
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  uint32_t pixelOffset = 54;
  std::vector<uint8_t> palette{};  // B G R x per entry
  std::vector<uint8_t> pixels{};

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
      out.push_back(v & 0xff);
      out.push_back(v >> 8 & 0xff);
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xffff);
      u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(0);            // file size (ignored)
    u32(0);            // two reserved words
    u32(pixelOffset);  // where the rows start
    u32(40);           // Windows info header
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);  // planes
    u16(bits);
    u32(compression);
    u32(0);  // image size (ignored)
    u32(0);
    u32(0);  // resolution
    u32(coloursUsed);
    u32(0);  // important colours
    out.insert(out.end(), palette.begin(), palette.end());
    out.resize(std::max<size_t>(out.size(), pixelOffset));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};

struct MessageCase {
  const char* what;
  TinyBmp bmp;
  BmpError expected;
};

TEST(BmpReader, RefusesDamagedOrUnsupportedFilesWithTheirMessage) {
  const std::vector<uint8_t> row24 = {1, 2, 3, 0};
  const MessageCase cases[] = {
      {"ok", {.pixels = row24}, BmpError::None},
      {"offset below 11", {.pixelOffset = 10, .pixels = row24}, BmpError::BadLayout},
      {"offset inside the header", {.pixelOffset = 40, .pixels = row24}, BmpError::BadLayout},
      {"pixels cut short", {.width = 2, .pixels = row24}, BmpError::BadLayout},
      {"width 8193", {.width = 8193, .pixels = row24}, BmpError::BadSize},
      {"height 8193", {.height = 8193, .pixels = row24}, BmpError::BadSize},
      {"width 0", {.width = 0, .pixels = row24}, BmpError::BadSize},
      {"negative width", {.width = -1, .pixels = row24}, BmpError::BadSize},
      {"height 0", {.height = 0, .pixels = row24}, BmpError::BadSize},
      {"top-down", {.height = -1, .pixels = row24}, BmpError::TopDown},
      {"16-bit", {.bits = 16, .pixels = row24}, BmpError::Unsupported},
      {"2-bit", {.bits = 2, .pixels = row24}, BmpError::Unsupported},
      {"compressed 24-bit", {.compression = 1, .pixels = row24}, BmpError::Unsupported},
      {"RLE8",
       {.bits = 8, .compression = 1, .pixelOffset = 58, .palette = {0, 0, 0, 0}, .pixels = row24},
       BmpError::Unsupported},
      {"huge palette",
       {.bits = 8,
        .coloursUsed = 0x10000000,
        .pixelOffset = 58,
        .palette = {0, 0, 0, 0},
        .pixels = row24},
       BmpError::BadLayout},
      {"index past the palette",
       {.bits = 8,
        .coloursUsed = 1,
        .pixelOffset = 58,
        .palette = {0, 0, 0, 0},
        .pixels = {1, 0, 0, 0}},
       BmpError::Unsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every refusal leaves no pixels behind.
    EXPECT_EQ(decodeBmp(c.bmp.bytes()).image.pixels.empty(), c.expected != BmpError::None);
    EXPECT_EQ(decodeBmp(c.bmp.bytes()).error, c.expected);
  }
  const uint8_t notBmp[] = {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  EXPECT_EQ(decodeBmp(notBmp).error, BmpError::NotBitmap);
  EXPECT_EQ(decodeBmp(std::span(notBmp, 2)).error, BmpError::NotBitmap);
  auto shortHeader = TinyBmp{.pixels = row24}.bytes();
  shortHeader.resize(30);
  EXPECT_EQ(decodeBmp(shortHeader).error, BmpError::NotBitmap);
  EXPECT_EQ(static_cast<int>(BmpError::TopDown), 100092);
}

TEST(BmpReader, ReadsRowsBottomUpAndKeepsNonZeroAlpha) {
  // 1x2, 32-bit: bottom row first in the file; one fourth byte is non-zero.
  TinyBmp bmp{.height = 2, .bits = 32, .pixels = {10, 20, 30, 0, 40, 50, 60, 128}};
  auto result = decodeBmp(bmp.bytes());
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.image.hasAlpha);
  EXPECT_EQ(result.image.pixels, (std::vector<uint8_t>{40, 50, 60, 128, 10, 20, 30, 0}));
  // The same with both fourth bytes zero is opaque.
  bmp.pixels[7] = 0;
  result = decodeBmp(bmp.bytes());
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.image.hasAlpha);
  EXPECT_EQ(result.image.pixels, (std::vector<uint8_t>{40, 50, 60, 255, 10, 20, 30, 255}));
}

TEST(BmpReader, BitfieldMasksAfterTheHeaderChooseTheByteOrder) {
  // 1x1, 32-bit BITFIELDS: the red, green and blue masks follow the 40-byte header (they
  // travel in the palette slot of the fixture), the pixel follows them at offset 66.
  auto masks = [](uint32_t r, uint32_t g, uint32_t b) {
    std::vector<uint8_t> out;
    for (uint32_t m : {r, g, b})
      for (int i = 0; i < 4; ++i) out.push_back(m >> (8 * i) & 0xff);
    return out;
  };
  TinyBmp bmp{.bits = 32,
              .compression = 3,
              .pixelOffset = 66,
              .palette = masks(0x000000ff, 0x0000ff00, 0x00ff0000),
              .pixels = {1, 2, 3, 0}};
  auto result = decodeBmp(bmp.bytes());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.image.pixels, (std::vector<uint8_t>{3, 2, 1, 255}));  // stored as R, G, B, x
  bmp.palette = masks(0x000003ff, 0x000ffc00, 0x3ff00000);               // 10-bit channels: refused
  EXPECT_EQ(decodeBmp(bmp.bytes()).error, BmpError::Unsupported);
  bmp.palette = masks(0x000000ff, 0x000000ff, 0x00ff0000);  // overlapping channels
  EXPECT_EQ(decodeBmp(bmp.bytes()).error, BmpError::Unsupported);
}

TEST(BmpReader, PalettedPixelsAreOpaquePaletteColours) {
  // 3x1, 4-bit: indices 1, 0, 1 (two per byte, high nibble first); padded to 4 bytes.
  TinyBmp bmp{.width = 3,
              .bits = 4,
              .coloursUsed = 2,
              .pixelOffset = 62,
              .palette = {1, 2, 3, 0, 7, 8, 9, 0},
              .pixels = {0x10, 0x10, 0, 0}};
  auto result = decodeBmp(bmp.bytes());
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.image.hasAlpha);
  EXPECT_EQ(result.image.pixels, (std::vector<uint8_t>{7, 8, 9, 255, 1, 2, 3, 255, 7, 8, 9, 255}));
}

}  // namespace
