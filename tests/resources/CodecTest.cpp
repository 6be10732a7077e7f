// Round trips and damaged inputs for the linked codecs.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/Hash.h"
#include "resources/codecs/BlockCompressor.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"
#include "resources/codecs/Zlib.h"

using namespace vx::codecs;

namespace {

// A fixed byte pattern: i * 7 changes quickly, and i >> 5 changes it again every 32 bytes. Runs
// repeat the same bytes, so compression has work to do.
std::vector<uint8_t> sampleBytes(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return v;
}

// Four bytes per pixel with no row padding. Mixing in i >> 7 keeps neighbouring rows from
// repeating exactly.
std::vector<uint8_t> samplePicture(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 13 + (i >> 7));
  return p;
}

}  // namespace

TEST(Zlib, RoundTripAndResultCodes) {
  auto data = sampleBytes(5000);
  // The 9 is the compression level.
  auto stream = zlibCompress(data, 9);
  ASSERT_FALSE(stream.empty());
  std::vector<uint8_t> out(data.size());
  // The length goes in as the room available and comes back as the number of bytes written.
  uint32_t length = static_cast<uint32_t>(out.size());
  EXPECT_EQ(zlibUncompress(out.data(), length, stream.data(), uint32_t(stream.size())), kZlibOk);
  EXPECT_EQ(length, data.size());
  EXPECT_EQ(out, data);

  // Destination one byte short: buffer error.
  length = static_cast<uint32_t>(data.size() - 1);
  EXPECT_EQ(zlibUncompress(out.data(), length, stream.data(), uint32_t(stream.size())),
            kZlibBufferError);
  // Truncated stream and garbled header: data error.
  length = static_cast<uint32_t>(out.size());
  // Half the stream ends inside the compressed data.
  EXPECT_EQ(zlibUncompress(out.data(), length, stream.data(), uint32_t(stream.size() / 2)),
            kZlibDataError);
  auto garbled = stream;
  // Flipping every bit of the first header byte.
  garbled[0] ^= 0xFF;
  length = static_cast<uint32_t>(out.size());
  EXPECT_EQ(zlibUncompress(out.data(), length, garbled.data(), uint32_t(garbled.size())),
            kZlibDataError);
  // Too small a compress destination: failure code -4.
  uint8_t tiny[4];
  length = sizeof tiny;
  EXPECT_EQ(zlibCompress(tiny, length, data.data(), uint32_t(data.size()), 1), kZlibMemoryError);
}

TEST(BlockCompressor, RoundTripLengthAndDamage) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{100}, size_t{70000}}) {
    auto data = sampleBytes(n);
    // blockCompressedLength gives a size large enough for blockCompress, so the buffer is made
    // that big and then trimmed to the length it reports.
    std::vector<uint8_t> packed(blockCompressedLength(uint32_t(n)));
    uint32_t length = static_cast<uint32_t>(packed.size());
    // Success is 0, and the length is updated to the packed size. This holds for an empty input as
    // well.
    ASSERT_EQ(blockCompress(data.data(), uint32_t(n), packed.data(), length), 0) << n;
    packed.resize(length);
    uint32_t total = 0;
    // The total is read back from the packed bytes, before anything is unpacked.
    ASSERT_EQ(blockUncompressedLength(packed.data(), length, total), 0) << n;
    EXPECT_EQ(total, n);
    // One spare byte, so outLength must come back as exactly n rather than as the buffer's size.
    std::vector<uint8_t> out(n + 1);
    uint32_t outLength = static_cast<uint32_t>(out.size());
    ASSERT_EQ(blockUncompress(packed.data(), length, out.data(), outLength), 0) << n;
    out.resize(outLength);
    EXPECT_EQ(out, data);
  }
  // A match that points before the start of the output is malformed.
  const uint8_t bad[] = {0x10, 'a', 0x05, 0x00, 0x00};
  uint32_t total = 0;
  // Both the length reader and the decoder reject this input with -1.
  EXPECT_EQ(blockUncompressedLength(bad, sizeof bad, total), -1);
  uint8_t out[64];
  uint32_t outLength = sizeof out;
  EXPECT_EQ(blockUncompress(bad, sizeof bad, out, outLength), -1);
}

TEST(Png, RoundTripWithPitchAndHeader) {
  // Each row is 7 * 4 = 28 bytes of pixels plus 8 padding bytes, 36 in all. The padding is filled
  // with 0xEE.
  const int w = 7, h = 5, pitch = w * 4 + 8;
  auto pic = samplePicture(w, h);
  std::vector<uint8_t> padded(size_t(pitch) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    std::copy_n(&pic[size_t(y) * w * 4], w * 4, &padded[size_t(y) * pitch]);
  auto file = encodePng(padded.data(), w, h, pitch);
  ASSERT_FALSE(file.empty());
  PngHeader header;
  ASSERT_EQ(readPngHeader(file, header), kPngOk);
  EXPECT_EQ(header.width, w);
  EXPECT_EQ(header.height, h);
  EXPECT_FALSE(header.noAlpha);
  PngImage image;
  ASSERT_TRUE(decodePng(file, image));
  // The decoded pixels are packed 28 bytes to a row, so they match the unpadded picture only if
  // the padding was skipped.
  EXPECT_EQ(image.pixels, pic);
}

TEST(Png, DamagedInputsAreRefused) {
  auto pic = samplePicture(16, 16);
  auto file = encodePng(pic.data(), 16, 16, 64);
  PngHeader header;
  // An empty input cannot even be recognised as PNG.
  EXPECT_EQ(readPngHeader({}, header), kPngUnreadable);
  // 20 bytes cover the signature, the IHDR length, the type and the width, but end before the
  // height.
  EXPECT_EQ(readPngHeader(std::span(file).first(20), header), kPngUnreadable);
  // Truncated pixel data: the header reads, the decode fails cleanly.
  auto cut = std::span(file).first(file.size() - 30);
  PngImage image;
  EXPECT_FALSE(decodePng(cut, image));
  // A header claiming 70000 x 70000 pixels is "too large" (IHDR width at offset 16).
  auto huge = file;
  // Both width (bytes 16 to 19) and height (bytes 20 to 23) become 0x00011170 = 70000, stored
  // big-endian.
  huge[16] = 0;
  huge[17] = 1;
  huge[18] = 0x11;
  huge[19] = 0x70;
  huge[20] = 0;
  huge[21] = 1;
  huge[22] = 0x11;
  huge[23] = 0x70;
  // Fix the IHDR CRC (over type and data, bytes 12 ... 28) so only the size is at fault.
  uint32_t crc = vx::crc32(&huge[12], 17);
  huge[29] = uint8_t(crc >> 24);
  huge[30] = uint8_t(crc >> 16);
  huge[31] = uint8_t(crc >> 8);
  huge[32] = uint8_t(crc);
  EXPECT_EQ(readPngHeader(huge, header), kPngTooLarge);
  huge[29] ^= 1;  // now the CRC is wrong as well
  // With two faults at once, any failure code is accepted.
  int status = readPngHeader(huge, header);
  EXPECT_NE(status, kPngOk);
}

TEST(WebP, LosslessRoundTripAndLossyEncode) {
  const int w = 9, h = 6;
  auto pic = samplePicture(w, h);
  // A pitch of w * 4 means no padding, and a fourth argument of 4 for the four-byte pixels. The -1
  // gives a file that decodes back to exactly the same bytes.
  auto file = encodeWebP(pic.data(), w, h, w * 4, 4, -1);
  ASSERT_FALSE(file.empty());
  int rw = 0, rh = 0;
  ASSERT_TRUE(readWebPHeader(file, rw, rh));
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  std::vector<uint8_t> out(pic.size());
  ASSERT_TRUE(decodeWebP(file, out.data(), w, h));
  EXPECT_EQ(out, pic);
  // A value of 80 in the last argument must also give a file. Its pixels are not compared.
  EXPECT_FALSE(encodeWebP(pic.data(), w, h, w * 4, 4, 80).empty());
  // Eight bytes are too short to hold the size.
  EXPECT_FALSE(readWebPHeader(std::span(file).first(8), rw, rh));
  // Half a file must fail to decode.
  EXPECT_FALSE(decodeWebP(std::span(file).first(file.size() / 2), out.data(), w, h));
}
