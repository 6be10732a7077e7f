// A header alone must not size a picture: hand-made files whose headers claim the
// largest pictures but whose data cannot back them end in their message before any
// buffer of the claimed size is requested.
#include <gtest/gtest.h>
#include <zlib.h>

#include "ImageTestSupport.h"
#include "base/ByteWriter.h"
#include "graphics/Layer.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/ImageLoader.h"
#include "messages/MessageNumbers.h"
#include "resources/GameDirFixture.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "support/LargestAllocation.h"

namespace vx::images {
namespace {

// Far below any claimed picture here (the smallest is 256 MiB) and far above what
// decoding a header needs.
constexpr size_t kRefuseAbove = size_t{32} << 20;

void pngChunk(ByteWriter& w, std::string_view type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  const uint32_t crc = static_cast<uint32_t>(crc32(0, typed.data(), typed.size()));
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) w.u8(static_cast<uint8_t>(v >> shift));
  };
  be32(static_cast<uint32_t>(data.size()));
  w.bytes(typed);
  be32(crc);
}

// Signature, IHDR of an 8-bit RGBA picture, an IDAT holding only the zlib stream's
// two header bytes, IEND: no row at all.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height) {
  ByteWriter w;
  w.bytes(std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<uint8_t>(v >> shift));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  pngChunk(w, "IHDR", ihdr);
  pngChunk(w, "IDAT", {0x78, 0x9c});
  pngChunk(w, "IEND", {});
  return w.take();
}

// A real 16 x 8 JPEG whose frame header is rewritten to claim 8192 x 8192: its data
// ends long before the first row of the claimed picture.
std::vector<uint8_t> jpegClaiming8192() {
  auto pixels = test::gradientPixels(16, 8);
  std::vector<uint8_t> file = codecs::encodeJpeg(pixels.data(), 16, 8, 64, 90);
  for (size_t i = 0; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = file[i + 7] = 0x20;  // height, width: 0x2000 = 8192
      file[i + 6] = file[i + 8] = 0x00;
      break;
    }
  return file;
}

class HeaderProofTest : public test::GameDirTest {};

TEST_F(HeaderProofTest, HugeClaimsEndInTheirMessageWithoutTheClaimedAllocation) {
  constexpr uint32_t kHalfPicture = 8192u * 8192u * 2u;  // bytes: two parts make the picture
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int message;      // 0: a box instead
    const char* box;  // "" : none expected
  };
  const Case cases[] = {
      {"square.png", pngHeaderOnly(8192, 8192), msg::kPngUnreadable, ""},
      {"tall.png", pngHeaderOnly(8192, 32768), msg::kPngUnreadable, ""},
      // With data behind it, a picture taller than a layer shows is refused by its size.
      {"column.png",
       [] {
         std::vector<uint8_t> column(8193 * 4, 0x40);
         return codecs::encodePng(column.data(), 1, 8193, 4);
       }(),
       msg::kImageTooLarge, ""},
      {"square.jpg", jpegClaiming8192(), msg::kJpegUnreadable, ""},
      {"zlib.vcg", test::vcgFile(8192, 8192, 1, kHalfPicture, 1000, kHalfPicture, 1000), 0,
       "Uncompress Status Error 1."},
      {"block.vcg",
       test::vcgFile(8192, 8192, 2, kHalfPicture, 64, kHalfPicture, 64,
                     std::vector<uint8_t>(128, 0)),
       0, "Uncompress Status Error 1."},
  };
  for (const Case& c : cases) {
    writeFile(c.name, c.bytes);
    reported.clear();
    engine->process.abortFlag = 0;
    const size_t boxesBefore = boxes().size();
    Layer layer;
    int result = 0;
    size_t largest = 0;
    {
      test::LargestAllocation watch(kRefuseAbove);
      result = loadImageIntoLayer(layer_commands::imageLoading(*engine), layer, c.name, true);
      largest = watch.largest();
    }
    EXPECT_EQ(result, -1) << c.name;
    EXPECT_LE(largest, kRefuseAbove) << c.name;
    EXPECT_EQ(reported.empty() ? 0 : reported.front(), c.message) << c.name;
    std::string shown;
    for (size_t i = boxesBefore; i < boxes().size(); ++i) shown += boxes()[i] + "|";
    if (*c.box) {
      EXPECT_NE(shown.find(c.box), std::string::npos) << c.name << ": " << shown;
    }
  }
}

}  // namespace
}  // namespace vx::images
