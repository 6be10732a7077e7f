// The source side of a channel: reading the file into memory, opening it as PCM WAV,
// converted WAV or Ogg Vorbis, making the one-second output ring, seeking by
// milliseconds and assembling each half second (carry-over, leading silence, loop
// wrap, silence after the last pass). Runs on the sound thread under its lock.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/SoundChannel.h"

namespace vx::audio {

// Where sound files come from: the resource store in the player, plain bytes in tests.
// Called on the sound thread; must not report (a missing file is simply false).
class SoundFileLoader {
 public:
  virtual ~SoundFileLoader() = default;
  virtual bool load(std::string_view name, std::vector<uint8_t>& bytes) = 0;
};

// The keep-alive leaf's order key; its source is a synthetic silent WAV, not a file.
constexpr int64_t kKeepAliveOrderKey = 999'999'999;
// Bytes the fill asks a decoder for at once, and the carry buffer's size.
constexpr int32_t kRequestBytes = 4096;

// Results (the callers look only at "not 0").
enum StreamResult : int {
  kStreamOk = 0,
  kStreamFailed = -1,
  kStreamDecodeError = -2,  // an Ogg read failed in the middle of playback
};

struct StreamContext {
  Mixer* mixer = nullptr;  // null: there is no device
  SoundFileLoader* loader = nullptr;
  bool soundOn = true;  // sound mode not 0
};

// The 4,044-byte silent 8 kHz 8-bit mono WAV the keep-alive leaf plays.
std::vector<uint8_t> keepAliveWave();

int loadSoundFile(SoundChannel& c, int64_t orderKey, const StreamContext& context);
int openSoundSource(SoundChannel& c, const StreamContext& context);
int seekSound(SoundChannel& c, int64_t ms);
int fillHalf(SoundChannel& c);
// Stops and drops the output ring and the staging and carry buffers (pause).
void releaseSoundBuffers(SoundChannel& c);
// The same, and the source data too; start position and loop start become 0.
void releaseSound(SoundChannel& c);

}  // namespace vx::audio
