// Ogg Vorbis from memory: the halves the channel assembles are libvorbisfile's own
// output sample for sample, and a stream damaged in the middle plays what was
// decoded, then stops cleanly with a line in the log.
#include <vorbis/vorbisfile.h>

#include "audio/OggMemory.h"
#include "audio/SoundEngineFixture.h"
#include "audio/SoundStreaming.h"

namespace vx::audio::testing {
namespace {

// Everything libvorbisfile decodes from the image, as 16-bit little-endian samples.
std::vector<uint8_t> decodeWhole(const std::vector<uint8_t>& image) {
  OggMemorySource source{image, 0};
  OggStream stream;
  EXPECT_TRUE(stream.open(source));
  std::vector<uint8_t> out;
  char buffer[4096];
  int section = 0;
  for (;;) {
    const long got = ov_read(stream.file(), buffer, sizeof buffer, 0, 2, 1, &section);
    if (got <= 0) break;
    out.insert(out.end(), buffer, buffer + got);
  }
  return out;
}

class OggStreaming : public SoundEngineTest {
 protected:
  void SetUp() override {
    image = demosounds::oggVorbis(demosounds::tone(2, 44100, 2000, 330.0), 0.2f);
    ASSERT_FALSE(image.empty());
    loader.files["tone.ogg"] = image;
    start();
  }
  std::vector<uint8_t> image;
};

TEST_F(OggStreaming, HalvesMatchLibvorbisfileSampleForSample) {
  ObjectNode& n = loaded("a", "tone.ogg", SourceKind::OggVorbis);
  SoundChannel& c = channel(n);
  ASSERT_EQ(c.state, ChannelState::Loaded);
  EXPECT_EQ(c.decodeMode, DecodeMode::OggStreaming);
  EXPECT_EQ(c.format.bits, 16);
  EXPECT_EQ(c.format.channels, 2);
  const std::vector<uint8_t> reference = decodeWhole(image);
  const int64_t end = c.bytesPerSecond * c.loopEnd / 1000;
  ASSERT_LE(end, static_cast<int64_t>(reference.size()));

  auto guard = engine->lock();
  c.passesToFill = 1;
  seekSound(c, 0);
  std::vector<uint8_t> streamed;
  const uint32_t half = c.outputBufferSize / 2;
  while (static_cast<int64_t>(streamed.size()) < end) {
    ASSERT_EQ(fillHalf(c).result, kStreamOk);
    streamed.insert(streamed.end(), c.staging.begin(), c.staging.begin() + half);
  }
  streamed.resize(static_cast<size_t>(end));
  EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), reference.begin()));
}

TEST_F(OggStreaming, LengthAndSeekComeFromTheStream) {
  ObjectNode& n = loaded("a", "tone.ogg", SourceKind::OggVorbis);
  SoundChannel& c = channel(n);
  EXPECT_EQ(c.length, 2000);
  EXPECT_EQ(c.loopEnd, 2000);
  auto guard = engine->lock();
  seekSound(c, 1000);
  EXPECT_EQ(c.decoderPosition, 44100);
}

TEST_F(OggStreaming, DamageFoundInMidPlaybackStopsAfterWhatWasDecoded) {
  ObjectNode& n = loaded("a", "tone.ogg", SourceKind::OggVorbis);
  SoundChannel& c = channel(n);
  engine->postAndWait(&n, SoundOp::Play, 0);
  pass(100);
  {
    // The rest of the file image turns to garbage under the playing channel.
    auto guard = engine->lock();
    for (size_t i = c.sourceData.size() / 3; i < c.sourceData.size(); ++i) c.sourceData[i] ^= 0x5A;
  }
  pass(4000);
  EXPECT_EQ(c.state, ChannelState::Idle);
  EXPECT_FALSE(c.output);
  bool logged = false;
  for (const std::string& line : engine->takeLog())
    logged |= line.find("decoding failed") != std::string::npos;
  EXPECT_TRUE(logged);
  // What was decoded before the damage played; the end is silence, not stale sound.
  const size_t frames = out.size() / 2;
  ASSERT_GT(frames, 44100u * 3);
  bool sound = false;
  for (size_t k = 4410; k < 22050; ++k) sound |= out[2 * k] != 0;
  EXPECT_TRUE(sound);
  for (size_t k = frames - 44100; k < frames; ++k) ASSERT_EQ(out[2 * k], 0) << k;
}

TEST(OggMemory, CallbacksStayWithinTheBytes) {
  const std::vector<uint8_t> bytes{1, 2, 3, 4, 5};
  OggMemorySource source{bytes, 0};
  const ov_callbacks cb = oggMemoryCallbacks();
  uint8_t out[8]{};
  EXPECT_EQ(cb.read_func(out, 1, 8, &source), 5u);
  EXPECT_EQ(cb.read_func(out, 1, 8, &source), 0u);
  EXPECT_EQ(cb.seek_func(&source, -2, SEEK_END), 0);
  EXPECT_EQ(cb.tell_func(&source), 3);
  EXPECT_EQ(cb.seek_func(&source, -10, SEEK_CUR), -1);
  EXPECT_EQ(cb.seek_func(&source, 0, 7), -1);
  EXPECT_EQ(cb.seek_func(&source, 100, SEEK_SET), 0);
  EXPECT_EQ(cb.read_func(out, 1, 8, &source), 0u);
}

}  // namespace
}  // namespace vx::audio::testing
