// Reading a RIFF/WAVE image in memory: the chunk walk that finds the format and the
// sample data, for PCM files that play in place and for compressed files that go to
// the converter. Chunks may come in any order and trailing chunks are ignored; every
// size in the file is checked against the bytes that are really there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "audio/Mixer.h"

namespace vx::audio {

enum class WaveError : uint8_t {
  None,
  NotRiffWave,  // the image does not start with a "RIFF" chunk of form "WAVE"
  NoFormat,     // no "fmt " chunk
  ShortFormat,  // a "fmt " chunk shorter than 14 bytes
  NoData,       // no "data" chunk
  Unplayable,   // PCM whose channels, bits or block size no buffer can play
};

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

struct WaveInfo {
  uint16_t formatTag = 0;
  // True for PCM (tag 1, or the extensible form whose sub-format is PCM): the data
  // chunk plays as it is. Otherwise the file needs the converter.
  bool pcm = false;
  PcmFormat format;       // as the "fmt " chunk gives it
  size_t dataOffset = 0;  // within the image
  size_t dataSize = 0;    // clipped to the bytes present
};

// Walks the chunks of `image`; nullopt with the reason when it is not a usable WAV.
std::optional<WaveInfo> readWave(std::span<const uint8_t> image, WaveError* error = nullptr);

// Whole milliseconds of `bytes` PCM in `format` (0 when the format has no rate).
int64_t pcmLengthMs(uint64_t bytes, const PcmFormat& format);

}  // namespace vx::audio
