// The source side of a channel: reading the file into memory, understanding it as PCM
// WAV, converted WAV or Ogg Vorbis, making the one-second output ring, seeking by
// milliseconds and assembling each half second (carry-over, leading silence, loop
// wrap, silence after the last pass).
//
// Runs on the sound thread. Reading and preparing a file (prepareSource), seeking and
// filling touch only what the sound thread alone uses, so the engine runs them without
// its lock; installing a source and publishing a fill (fields the script side reads)
// happen under it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundChannel.h"
#include "messages/Failure.h"
#include "resources/ResourceStore.h"

namespace vx::audio {

// Where sound files come from: the resource store in the player, plain bytes in tests.
// Called on the sound thread without the engine's lock. `found` is where the script
// side already found the file (null: look it up here). A missing file is a failure
// that names it, never a report.
class SoundFileLoader {
 public:
  virtual ~SoundFileLoader() = default;
  virtual Result<std::vector<uint8_t>> read(std::string_view name,
                                            const resources::LookupRecord* found) = 0;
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

// A file read and understood, ready for a channel.
struct PreparedSource {
  std::vector<uint8_t> data;  // the whole file, or the converted PCM
  DecodeMode decodeMode = DecodeMode::PcmInPlace;
  PcmFormat format;
  size_t pcmOffset = 0;
  size_t pcmSize = 0;
  int64_t length = 0;  // ms
  std::string note;    // a fault that still lets it play (a clipped data chunk)
};

// What a channel's file is to be: its name, its kind, and where the script side found it.
struct SourceRequest {
  std::string fileName;
  SourceKind kind = SourceKind::None;
  bool keepAlive = false;  // the keep-alive leaf: the synthetic silent WAV
  const resources::LookupRecord* found = nullptr;
};

// Reads the file and works out how it is decoded (WAV chunks, the converter, Ogg
// headers). With sound off the bytes are only read. Needs no lock.
Result<PreparedSource> prepareSource(const SourceRequest& request, const StreamContext& context);
// Gives the channel its source and output ring (under the engine's lock). On failure
// the channel holds nothing.
int installSource(SoundChannel& c, PreparedSource&& source, const StreamContext& context);
// Makes the output ring again for a source the channel still holds (a resume).
int reopenOutput(SoundChannel& c, const StreamContext& context);

int seekSound(SoundChannel& c, int64_t ms);

// What a fill changed that the script side can read: the fill leaves it to the caller,
// who applies it under the engine's lock (publishFill), so the fill itself needs none.
struct FillOutcome {
  int result = kStreamOk;
  bool loopStartCleared = false;  // a wrap found the loop start at or past the loop end
};
FillOutcome fillHalf(SoundChannel& c);
void publishFill(SoundChannel& c, const FillOutcome& outcome);
// Stops and drops the output ring and the staging and carry buffers (pause).
void releaseSoundBuffers(SoundChannel& c);
// The same, and the source data too; start position and loop start become 0.
void releaseSound(SoundChannel& c);

}  // namespace vx::audio
