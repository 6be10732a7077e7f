// Reading a RIFF/WAVE image in memory: the chunk walk that finds the format and the
// sample data, for PCM files that play in place and for compressed files that go to
// the converter. Chunks may come in any order and trailing chunks are ignored; every
// size in the file is checked against the bytes that are really there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "audio/Mixer.h"
#include "messages/Failure.h"

namespace vx::audio {

// Why a WAV image is refused. A refusal is a Failure with message kCannotRead and one
// argument, the reason's text (waveErrorText), for the debug log.
enum class WaveError : uint8_t {
  NotRiffWave,   // the image does not start with a "RIFF" chunk of form "WAVE"
  NoFormat,      // no "fmt " chunk
  ShortFormat,   // a "fmt " chunk shorter than 14 bytes
  NoData,        // no "data" chunk
  ChunkPastEnd,  // a chunk's size reaches past the end before "fmt " and "data" were seen
  Unplayable,    // PCM whose channels, bits or block size no buffer can play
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
  // What the data chunk's header promised; more than dataSize when the file (or the
  // RIFF size) ends inside the data: the sound then plays clipped.
  uint64_t declaredDataSize = 0;
  bool clipped() const { return declaredDataSize > dataSize; }
};

std::string_view waveErrorText(WaveError error);

// Walks the chunks of `image`; the failure names the reason when it is not a usable WAV.
Result<WaveInfo> readWave(std::span<const uint8_t> image);

// Whole milliseconds of `bytes` PCM in `format` (0 when the format has no rate).
int64_t pcmLengthMs(uint64_t bytes, const PcmFormat& format);

}  // namespace vx::audio
