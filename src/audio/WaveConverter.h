// The converter for WAV files whose samples are not PCM (MS and IMA ADPCM, mu-law,
// A-law, GSM 6.10 ...): libsndfile decodes the whole image from memory, once, into
// signed 16-bit PCM at the file's rate and channel count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/Mixer.h"
#include "messages/Failure.h"

namespace vx::audio {

struct ConvertedWave {
  std::vector<uint8_t> pcm;
  PcmFormat format;
};

// The converted samples. A failure (message kCannotRead, the reason as its argument)
// when libsndfile cannot read the image as a WAV file, finds no samples or an error
// in them, or the result would exceed kMaxConvertedBytes.
Result<ConvertedWave> convertWave(std::span<const uint8_t> image);

constexpr size_t kMaxConvertedBytes = size_t{1} << 30;

}  // namespace vx::audio
