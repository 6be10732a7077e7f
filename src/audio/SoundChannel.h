// The record every node of the sound tree carries: what the node plays, its state,
// its volume, pan, frequency and fade, its loop settings and pass counts, and the
// streaming state of its one-second output ring.
//
// Thread safety: the fields belong to the sound thread; the script side reads them
// and writes the enabled flag, the source kind and the plays limit only under the
// sound engine's lock (see SoundEngine).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "objects/ObjectTree.h"

namespace vx::audio {

// What the node's file is.
enum class SourceKind : int8_t { None = 0, OggVorbis = 1, Wave = 2 };
// How its samples reach the ring.
enum class DecodeMode : int8_t { PcmInPlace = 0, OggStreaming = 1, ConvertedWave = 2 };

// The five channel states.
enum class ChannelState : int8_t {
  Idle = 0,      // no output buffer, no source data (the file name may stay)
  Loaded = 1,    // source data and a stopped output buffer
  Fading = 2,    // playing, the volume moving toward the target
  Steady = 3,    // playing at the target volume
  Stopping = 4,  // playing, falling to silence; then stopped and released
};

inline bool isPlaying(ChannelState s) {
  return s >= ChannelState::Fading;
}

struct SoundChannel final : NodeRecord {
  static constexpr size_t kFileNameBytes = 260;

  // ---- what is played and how --------------------------------------------------
  std::string fileName;  // resolved name of the leaf's file (CP932); empty = none
  SourceKind sourceKind = SourceKind::None;
  int8_t enabled = 1;
  DecodeMode decodeMode = DecodeMode::PcmInPlace;
  ChannelState state = ChannelState::Idle;
  int8_t paused = 0;  // the node's own pause switch

  // ---- passes and positions (milliseconds unless said) --------------------------
  int32_t playsLimit = 0;    // passes after which the play-cursor count stops; 0 endless
  int32_t passesDone = 0;    // passes counted at the play cursor
  int32_t passesToFill = 0;  // passes the fill still has to produce; 0 endless
  int64_t playedBytes = 0;   // output position at the play cursor, bytes
  int64_t length = 0;
  int32_t startPosition = 0;  // negative: that many ms of silence first
  int32_t loopStart = 0;
  uint32_t pauseTick = 0;  // tick the channel was paused at; 0 = not paused
  int32_t loopEnd = 0;
  int32_t passLoopStart = 0;  // loop values latched when the fill wrapped, in force at
  int32_t passLoopEnd = 0;    // the play cursor until it wraps too; 0 = none latched

  // ---- levels and fades ----------------------------------------------------------
  int32_t pan = 256;
  int32_t frequency = 0;
  int32_t volume = 256;
  int32_t fadeStartVolume = 0;
  int32_t targetVolume = 256;
  int32_t nominalVolume = 256;
  int32_t fadeTime = 0;
  int32_t fadeRate = 0;  // volume units per ms, times 1,024
  uint32_t fadeStartTick = 0;
  uint32_t fadeEndTick = 0;

  // ---- streaming -------------------------------------------------------------------
  std::vector<uint8_t> sourceData;  // the whole file, or the converted PCM
  std::vector<uint8_t> staging;     // half a second plus one request
  std::vector<uint8_t> carry;       // bytes assembled past the half
  uint32_t fillOffset = 0;
  uint32_t lastPlayCursor = 0;
  int64_t sourcePosition = 0;  // bytes produced; negative while leading silence remains
  int8_t nextHalf = 0;
  int64_t decoderPosition = 0;  // WAV: byte in the PCM; Ogg: sample to resume at
  int32_t carryLength = 0;
  int64_t leadingSilence = 0;
  int64_t bytesPerSecond = 0;
  std::unique_ptr<SecondaryBuffer> output;
  int64_t memoryReadPosition = 0;  // read cursor of the Ogg callbacks
  size_t pcmOffset = 0;            // the PCM within sourceData
  size_t pcmSize = 0;
  uint32_t outputBufferSize = 0;
  PcmFormat format;
  // After a decoding error: bytes of good sound still ahead of the play cursor, after
  // which the channel stops; -1 while no error happened.
  int64_t bytesBeforeErrorStop = -1;
};

inline SoundChannel* channelOf(ObjectNode* node) {
  return node ? static_cast<SoundChannel*>(node->record) : nullptr;
}

}  // namespace vx::audio
