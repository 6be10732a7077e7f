// The chunk walk on hand-made images: chunks in any order, odd sizes padded, sizes
// that promise more than the file holds, and the missing pieces a file can lack.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/WaveFile.h"
#include "base/ByteWriter.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {
namespace {

// A "fmt " chunk body for PCM: tag 1, channels, rate, bytes per second, block align, bits.
std::vector<uint8_t> pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  ByteWriter w;
  w.u16(1);
  w.u16(channels);
  w.u32(rate);
  w.u32(rate * channels * bits / 8);
  w.u16(static_cast<uint16_t>(channels * bits / 8));
  w.u16(bits);
  return w.take();
}

struct Chunk {
  const char* id;
  std::vector<uint8_t> body;
  uint32_t claimedSize = 0xFFFFFFFFu;  // the size field when not the body's size
};

std::vector<uint8_t> riff(const std::vector<Chunk>& chunks) {
  ByteWriter w;
  w.bytes("RIFF", 4);
  w.u32(0);  // patched below
  w.bytes("WAVE", 4);
  for (const Chunk& c : chunks) {
    w.bytes(c.id, 4);
    w.u32(c.claimedSize != 0xFFFFFFFFu ? c.claimedSize : static_cast<uint32_t>(c.body.size()));
    w.bytes(c.body.data(), c.body.size());
    if (c.body.size() % 2) w.u8(0);  // pad byte
  }
  auto out = w.take();
  const uint32_t size = static_cast<uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &size, 4);
  return out;
}

TEST(WaveFile, ChunksInAnyOrderWithOddSizesAndTrailingChunks) {
  const auto image = riff({{"LIST", {1, 2, 3}},  // odd: one pad byte follows
                           {"data", {10, 20, 30, 40}},
                           {"fmt ", pcmFormat(2, 8000, 8)},
                           {"junk", {9, 9}}});
  const auto info = readWave(image);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->pcm);
  EXPECT_EQ(info->format.channels, 2);
  EXPECT_EQ(info->dataSize, 4u);
  EXPECT_EQ(image[info->dataOffset], 10);
}

TEST(WaveFile, DataSizeBeyondTheFileIsClippedToWholeFramesAndSaysSo) {
  const auto image = riff({{"fmt ", pcmFormat(1, 8000, 16)}, {"data", {1, 2, 3, 4, 5}, 1000}});
  const auto info = readWave(image);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dataSize, 6u);  // the 5 bytes and the pad byte: 3 whole frames
  EXPECT_EQ(info->declaredDataSize, 1000u);
  EXPECT_TRUE(info->clipped());
}

TEST(WaveFile, AWholeDataChunkIsNotClippedEvenWithAPartialLastFrame) {
  const auto info = readWave(riff({{"fmt ", pcmFormat(1, 8000, 16)}, {"data", {1, 2, 3}}}));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dataSize, 2u);
  EXPECT_FALSE(info->clipped());
}

TEST(WaveFile, MissingPiecesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    WaveError error;
  };
  auto shortFormat = pcmFormat(1, 8000, 8);
  shortFormat.resize(12);
  const Case cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, WaveError::NotRiffWave},
      {"too short", {'R', 'I', 'F', 'F'}, WaveError::NotRiffWave},
      {"no fmt", riff({{"data", {1, 2}}}), WaveError::NoFormat},
      {"no data", riff({{"fmt ", pcmFormat(1, 8000, 8)}}), WaveError::NoData},
      {"fmt of 12 bytes", riff({{"fmt ", shortFormat}, {"data", {1}}}), WaveError::ShortFormat},
      {"12-bit PCM", riff({{"fmt ", pcmFormat(1, 8000, 12)}, {"data", {1, 2}}}),
       WaveError::Unplayable},
      {"absurd chunk size before the data",
       riff({{"fmt ", pcmFormat(1, 8000, 8)}, {"LIST", {1, 2}, 0xFFFFFFF0u}, {"data", {1}}}),
       WaveError::ChunkPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = readWave(c.image);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().message, msg::kCannotRead);
    ASSERT_EQ(read.failure().args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(read.failure().args[0]), waveErrorText(c.error));
  }
}

TEST(WaveFile, LengthIsWholeMilliseconds) {
  PcmFormat f{2, 44100, 176400, 4, 16};
  EXPECT_EQ(pcmLengthMs(176400, f), 1000);
  EXPECT_EQ(pcmLengthMs(176399, f), 999);
  EXPECT_EQ(pcmLengthMs(100, PcmFormat{}), 0);
}

}  // namespace
}  // namespace vx::audio
