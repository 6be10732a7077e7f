// The public WAV set: every PCM file is read with its format and exact data span,
// every ADPCM file converts to its reference samples exactly, and every malformed
// file is refused or read within its bytes, never past them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/WaveConverter.h"
#include "audio/WaveFile.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {
namespace {

namespace fs = std::filesystem;

// Test data sits under a directory fixed at build time through VX_TESTDATA_DIR, and each test
// skips rather than fails when its "wav" folder is absent.
const fs::path kWavDir = fs::path(VX_TESTDATA_DIR) / "wav";

// A missing or unreadable file yields an empty vector rather than an error, so readWave then sees
// an empty image.
std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Expands to an if statement around GTEST_SKIP, so it belongs at the top of a test body, where the
// skip returns from the test.
#define SKIP_WITHOUT_TESTDATA() \
  if (!fs::exists(kWavDir)) GTEST_SKIP() << "no conformance data at " << kWavDir

// One expected reading of a PCM file: channel count, sample rate, bit depth and the byte length
// readWave must report for the data span.
struct PcmCase {
  const char* file;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  size_t dataBytes;  // whole frames of the data chunk
};

TEST(WaveConformance, PcmFilesPlayTheirDataChunkInPlace) {
  SKIP_WITHOUT_TESTDATA();
  // The 8-bit mono case expects 5511 bytes at one byte per frame; the trailing_chunk file checks
  // that a chunk after "data" does not lengthen the span, and the extensible file must give the
  // same values as the plain 24-bit one.
  const PcmCase cases[] = {
      {"pcm_u8_mono_11025.wav", 1, 11025, 8, 5511},
      {"pcm_s16_stereo_22050.wav", 2, 22050, 16, 44100},
      {"pcm_s16_mono_11025_trailing_chunk.wav", 1, 11025, 16, 11022},
      {"pcm_s24_stereo_44100.wav", 2, 44100, 24, 66150},
      {"pcm_s24_stereo_44100_extensible.wav", 2, 44100, 24, 66150},
  };
  for (const PcmCase& c : cases) {
    SCOPED_TRACE(c.file);
    const auto image = readAll(kWavDir / c.file);
    const auto info = readWave(image);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->pcm);
    EXPECT_EQ(info->format.channels, c.channels);
    EXPECT_EQ(info->format.rate, c.rate);
    EXPECT_EQ(info->format.bits, c.bits);
    EXPECT_EQ(info->dataSize, c.dataBytes);
    // The data chunk's bytes are the 8 bytes after its "data" header.
    ASSERT_GE(info->dataOffset, 8u);
    // The chunk id and its 4-byte size field come before the body, so 4 bytes read at dataOffset -
    // 8 must spell "data"; the ASSERT above keeps that index from going below zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[info->dataOffset - 8]), 4), "data");
  }
}

TEST(WaveConformance, AdpcmFilesConvertToTheirReferencesExactly) {
  SKIP_WITHOUT_TESTDATA();
  // Each name picks both the .wav under test and a reference under ref/ holding raw 16-bit
  // little-endian samples; the _ffmpeg files are held to the same checks.
  for (const char* name :
       {"ima_adpcm_mono_22050", "ima_adpcm_stereo_22050", "ima_adpcm_stereo_22050_ffmpeg",
        "ms_adpcm_mono_22050", "ms_adpcm_stereo_22050", "ms_adpcm_stereo_22050_ffmpeg"}) {
    SCOPED_TRACE(name);
    const auto image = readAll(kWavDir / (std::string(name) + ".wav"));
    const auto reference = readAll(kWavDir / "ref" / (std::string(name) + ".s16le"));
    const auto info = readWave(image);
    ASSERT_TRUE(info);
    // readWave must mark these as not PCM, which is what sends them through convertWave instead of
    // being played in place.
    EXPECT_FALSE(info->pcm);
    const auto converted = convertWave(image);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->format.bits, 16);
    EXPECT_EQ(converted->format.rate, 22050u);
    EXPECT_EQ(converted->format.channels, info->format.channels);
    // Byte-for-byte equality, so one wrong sample fails the file, and the reference's length also
    // pins the converted sample count.
    EXPECT_EQ(converted->pcm, reference);
  }
}

TEST(WaveConformance, MalformedFilesAreRefusedOrReadWithinTheirBytes) {
  SKIP_WITHOUT_TESTDATA();
  // Every file in the malformed folder is checked, so new cases are picked up without editing the
  // test; directory order does not matter because each file stands alone.
  for (const auto& entry : fs::directory_iterator(kWavDir / "malformed")) {
    SCOPED_TRACE(entry.path().filename().string());
    const auto image = readAll(entry.path());
    const auto info = readWave(image);
    if (!info) continue;  // refused
    // Whatever readWave accepts, offset plus size must not pass the end of the image.
    ASSERT_LE(info->dataOffset + info->dataSize, image.size());
    // Accepted PCM must carry a playable format; anything else must either convert to a playable
    // format or fail with kCannotRead and no other message.
    if (info->pcm) {
      EXPECT_TRUE(info->format.playable());
      continue;
    }
    const auto converted = convertWave(image);
    if (converted) {
      EXPECT_TRUE(converted->format.playable());
    } else {
      EXPECT_EQ(converted.failure().message, msg::kCannotRead);
    }
  }
}

TEST(WaveConformance, TheTwoGigabyteDataChunkPlaysWhatIsThere) {
  SKIP_WITHOUT_TESTDATA();
  const auto image = readAll(kWavDir / "malformed" / "bad_data_size_2gb.wav");
  const auto info = readWave(image);
  ASSERT_TRUE(info);
  // The 5,511 samples and the pad byte after them: everything up to the end of the file.
  EXPECT_EQ(info->dataOffset + info->dataSize, image.size());
  EXPECT_GE(info->dataSize, 5511u);
  // clipped() reports that the declared size was cut back to what the file holds.
  EXPECT_TRUE(info->clipped());
}

TEST(WaveConformance, HeaderFlawsGiveTheirReasons) {
  SKIP_WITHOUT_TESTDATA();
  // Each file pairs with the WaveError whose text must be the only argument of the failure,
  // compared through waveErrorText.
  const std::pair<const char*, WaveError> cases[] = {
      {"bad_fmt_chunk_8_bytes.wav", WaveError::ShortFormat},
      {"bad_pcm_channels_0.wav", WaveError::Unplayable},
      {"bad_pcm_bits_0.wav", WaveError::Unplayable},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    const auto read = readWave(readAll(kWavDir / "malformed" / file));
    ASSERT_FALSE(read);
    ASSERT_EQ(read.failure().args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(read.failure().args[0]), waveErrorText(expected));
  }
}

}  // namespace
}  // namespace vx::audio
