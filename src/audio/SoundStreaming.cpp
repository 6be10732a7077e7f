/*
 * Turns a sound file into a channel's playable stream and keeps that channel's output ring fed.
 * prepareSource reads the bytes, or builds a short silent wave for the keep-alive node, and when
 * sound is on checks an Ogg Vorbis or WAV image, converting non-PCM waves. installSource then
 * moves the result into the channel and creates its staging, carry and output buffers. seekSound
 * places the source and decoder positions, and each fillHalf decodes half a second into staging,
 * wrapping across passes and loop points, writes it to the ring and keeps any overrun in carry for
 * the next fill. releaseSound undoes installSource.
 */
#include "audio/SoundStreaming.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "audio/OggMemory.h"
#include "audio/WaveConverter.h"
#include "audio/WaveFile.h"
#include "base/ByteWriter.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {

namespace {

constexpr uint32_t kKeepAliveRate = 8000;
constexpr uint32_t kKeepAliveDataBytes = 4000;
// A seek at or past the end lands this many milliseconds before it.
constexpr int64_t kEndSeekBackMs = 10;
// ov_read is not asked for less than this.
constexpr int32_t kMinOggRequest = 32;

uint8_t silenceByte(const PcmFormat& f) {
  // 8-bit PCM is unsigned, so its silence is the midpoint 0x80; 16-bit samples are signed and
  // silent at 0.
  return f.bits == 8 ? 0x80 : 0x00;
}

void fillSilence(SoundChannel& c, size_t from, size_t to) {
  std::fill(c.staging.begin() + static_cast<std::ptrdiff_t>(from),
            c.staging.begin() + static_cast<std::ptrdiff_t>(to), silenceByte(c.format));
}

int createOutput(SoundChannel& c, const PcmFormat& format, const StreamContext& context) {
  c.format = format;
  // The ring holds one second of audio: 16-bit stereo at 44100 Hz has blockAlign 4, giving 176400
  // bytes, and each fill writes half of that, 88200.
  c.outputBufferSize = static_cast<uint32_t>(uint64_t{format.blockAlign} * format.rate);
  c.bytesPerSecond = int64_t{format.blockAlign} * format.rate;
  // Buffers that are still present mean the channel was never released, so no second output is
  // made over them.
  if (!c.carry.empty() || !c.staging.empty()) return kStreamFailed;
  if (!format.playable() || c.outputBufferSize < 2) return kStreamFailed;
  c.carry.assign(kRequestBytes, 0);
  // Staging is one half plus one request of slack, because the last read of a fill can run past
  // the half by less than kRequestBytes.
  c.staging.assign(c.outputBufferSize / 2 + kRequestBytes, silenceByte(format));
  if (context.mixer) {
    c.output = context.mixer->createBuffer(format, c.outputBufferSize);
    if (!c.output) {
      c.carry.clear();
      c.staging.clear();
      return kStreamFailed;
    }
  }
  return kStreamOk;
}

int32_t clampMs(int64_t ms) {
  return static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}

Failure refused(std::string reason) {
  return Failure(msg::kCannotRead, {std::move(reason)});
}

Result<PreparedSource> prepareOgg(PreparedSource p) {
  OggMemorySource source{p.data, 0};
  OggStream stream;
  // The stream is opened only to read format and length; playback later reopens it from the
  // channel's copy of the image on each fill.
  if (!stream.open(source) || !stream.usable())
    return refused("not a seekable Ogg Vorbis stream of one logical stream");
  const vorbis_info* info = ov_info(stream.file(), -1);
  const int channels = info->channels;
  const long rate = info->rate;
  p.length = static_cast<int64_t>(ov_time_total(stream.file(), -1) * 1000.0);
  p.decodeMode = DecodeMode::OggStreaming;
  stream.close();
  // These bounds keep channels within uint16, and rate times blockAlign (at most 1,000,000 × 510)
  // within uint32.
  if (channels <= 0 || channels > 255 || rate <= 0 || rate > 1'000'000)
    return refused("Ogg Vorbis channels or rate out of range");
  PcmFormat& f = p.format;
  f.channels = static_cast<uint16_t>(channels);
  f.rate = static_cast<uint32_t>(rate);
  // ov_read is later called with a word size of 2, so decoded Ogg is always 16-bit and a frame is
  // two bytes per channel.
  f.bits = 16;
  f.blockAlign = static_cast<uint16_t>(channels * 2);
  f.bytesPerSecond = f.rate * f.blockAlign;
  return p;
}

Result<PreparedSource> prepareWave(PreparedSource p) {
  VX_TRY_ASSIGN(const WaveInfo wave, readWave(p.data));
  // A data chunk shorter than declared still loads; loadSource logs the note only after the
  // install succeeds.
  if (wave.clipped())
    p.note = "data chunk clipped: " + std::to_string(wave.dataSize) + " of " +
             std::to_string(wave.declaredDataSize) + " bytes present";
  // Plain PCM plays in place from the file image at its data offset; other encodings are converted
  // to a new PCM buffer that replaces the image.
  if (wave.pcm) {
    p.pcmOffset = wave.dataOffset;
    p.pcmSize = wave.dataSize;
    p.format = wave.format;
    p.decodeMode = DecodeMode::PcmInPlace;
  } else {
    VX_TRY_ASSIGN(ConvertedWave converted, convertWave(p.data));
    p.data = std::move(converted.pcm);
    p.pcmOffset = 0;
    p.pcmSize = p.data.size();
    p.format = converted.format;
    p.decodeMode = DecodeMode::ConvertedWave;
  }
  p.length = pcmLengthMs(p.pcmSize, p.format);
  p.format.bytesPerSecond = p.format.blockAlign * p.format.rate;
  return p;
}

// Seek rules 1 to 3, shared by both kinds: where the position lands, leading
// silence for a negative position, and the source position. Returns the ms used.
int64_t positionFor(SoundChannel& c, int64_t ms) {
  // With a length of 5000 ms, a seek to 7000 lands at 4990.
  if (ms >= c.length) ms = c.length - kEndSeekBackMs;
  if (ms < 0) {
    // A negative position becomes silence to play first: −250 ms at 176400 bytes per second adds
    // 44100 bytes, rounded down to whole frames.
    c.leadingSilence += (-ms) * c.bytesPerSecond / 1000;
    if (c.format.blockAlign) c.leadingSilence -= c.leadingSilence % c.format.blockAlign;
  }
  // For a negative ms this stays negative; fillHalf counts the leading silence in its pass bytes,
  // so the position reaches 0 just as the real audio begins.
  c.sourcePosition = ms * c.bytesPerSecond / 1000;
  return ms;
}

// Seek rule 4: the byte in the PCM where copying resumes.
void placeWaveDecoder(SoundChannel& c, int64_t ms) {
  const int64_t align = std::max<int64_t>(1, c.format.blockAlign);
  int64_t at = std::max<int64_t>(ms, 0) * c.bytesPerSecond / 1000;
  at -= at % align;
  // A position past the PCM's end falls back to its last whole frame.
  if (at >= static_cast<int64_t>(c.pcmSize))
    at = std::max<int64_t>(0, static_cast<int64_t>(c.pcmSize) - align);
  c.decoderPosition = at;
}

bool isOgg(const SoundChannel& c) {
  return c.decodeMode == DecodeMode::OggStreaming;
}

// Copies the staging buffer's first half second into the ring at the fill offset.
int writeHalf(SoundChannel& c) {
  const uint32_t half = c.outputBufferSize / 2;
  if (!c.output) return kStreamFailed;
  // Bytes in staging beyond the half are not written here; fillHalf keeps them as carry.
  c.output->write(c.fillOffset, std::span<const uint8_t>(c.staging.data(), half));
  return kStreamOk;
}

// A decoding error in mid-playback: what was decoded still plays, the rest of the
// half is silence, and the channel stops once the play cursor has passed it.
int stopAfterDecoded(SoundChannel& c, size_t produced) {
  const uint32_t half = c.outputBufferSize / 2;
  fillSilence(c, produced, half + kRequestBytes);
  c.carryLength = 0;
  uint32_t play = 0, write = 0;
  if (c.output) c.output->cursors(play, write);
  // Distance from the play cursor forward to the fill offset, with wrap: a ring of 176400, fill at
  // 0 and play at 100000 gives 76400.
  const int64_t ahead = (int64_t{c.fillOffset} - play + c.outputBufferSize) % c.outputBufferSize;
  // Adding the decoded bytes gives how far the play cursor may still advance before reaching the
  // silence.
  c.bytesBeforeErrorStop = ahead + static_cast<int64_t>(std::min<size_t>(produced, half));
  writeHalf(c);
  return kStreamDecodeError;
}

}  // namespace

std::vector<uint8_t> keepAliveWave() {
  ByteWriter w;
  w.bytes("RIFF", 4);
  w.u32(4036);
  w.bytes("WAVE", 4);
  w.bytes("fmt ", 4);
  w.u32(16);
  w.u16(kWaveFormatPcm);
  w.u16(1);               // mono
  w.u32(kKeepAliveRate);  // samples per second
  w.u32(kKeepAliveRate);  // bytes per second
  w.u16(1);               // block align
  w.u16(8);               // bits per sample
  w.bytes("data", 4);
  w.u32(kKeepAliveDataBytes);
  std::vector<uint8_t> image = w.take();
  // The data bytes are all 0x80, 8-bit silence: half a second at 8000 bytes per second.
  image.resize(image.size() + kKeepAliveDataBytes, 0x80);
  return image;
}

Result<PreparedSource> prepareSource(const SourceRequest& request, const StreamContext& context) {
  PreparedSource p;
  if (request.keepAlive) {
    p.data = keepAliveWave();
  } else if (context.loader) {
    VX_TRY_ASSIGN(p.data, context.loader->read(request.fileName, request.found));
  } else {
    return Failure(msg::kFileNotFound, {request.fileName});
  }
  // With sound off the bytes are kept undecoded and no format is checked; installSource then
  // stores only the data and decode mode.
  if (!context.soundOn) return p;
  switch (request.kind) {
    case SourceKind::OggVorbis:
      return prepareOgg(std::move(p));
    case SourceKind::Wave:
      return prepareWave(std::move(p));
    case SourceKind::None:
      break;
  }
  return refused("neither a WAV nor an Ogg Vorbis name");
}

int installSource(SoundChannel& c, PreparedSource&& source, const StreamContext& context) {
  // A channel that still holds source data is refused, so releaseSound must run before a new
  // install.
  if (!c.sourceData.empty()) return kStreamFailed;
  c.sourceData = std::move(source.data);
  c.decodeMode = source.decodeMode;
  if (!context.soundOn) return kStreamOk;
  c.pcmOffset = source.pcmOffset;
  c.pcmSize = source.pcmSize;
  c.length = source.length;
  c.loopEnd = clampMs(c.length);
  const int result = createOutput(c, source.format, context);
  // Failure also drops the data just moved in, leaving the channel without a source.
  if (result != kStreamOk) releaseSound(c);
  return result;
}

int reopenOutput(SoundChannel& c, const StreamContext& context) {
  if (!context.soundOn) return kStreamOk;
  return createOutput(c, c.format, context);
}

int seekSound(SoundChannel& c, int64_t ms) {
  ms = positionFor(c, ms);
  if (!isOgg(c)) {
    placeWaveDecoder(c, ms);
    return kStreamOk;
  }
  OggMemorySource source{c.sourceData, 0};
  OggStream stream;
  if (!stream.open(source)) return kStreamFailed;
  // Negative positions seek the decoder to 0, the silence coming from leadingSilence;
  // decoderPosition is the sample index that fillHalf later seeks back to.
  if (ov_time_seek(stream.file(), static_cast<double>(std::max<int64_t>(ms, 0)) / 1000.0) == 0)
    c.decoderPosition = ov_pcm_tell(stream.file());
  return kStreamOk;
}

FillOutcome fillHalf(SoundChannel& c) {
  FillOutcome outcome;
  const uint32_t half = c.outputBufferSize / 2;
  // Released or missing buffers make the fill fail before anything is touched.
  if (c.staging.size() < size_t{half} + kRequestBytes || c.carry.size() < size_t(kRequestBytes)) {
    outcome.result = kStreamFailed;
    return outcome;
  }
  // The loop start as this fill sees it; the caller publishes a change.
  int32_t loopStart = c.loopStart;
  const auto stopped = [&](size_t produced) {
    outcome.result = stopAfterDecoded(c, produced);
    // Reported even on a decoding error, so a loop start cleared at an earlier wrap still gets
    // published.
    outcome.loopStartCleared = loopStart != c.loopStart;
    return outcome;
  };
  const bool ogg = isOgg(c);
  OggMemorySource source{c.sourceData, 0};
  OggStream stream;
  // No decoder state survives between fills: each one reopens the Ogg image and seeks to the saved
  // sample position.
  if (ogg && (!stream.open(source) || ov_pcm_seek(stream.file(), c.decoderPosition) != 0))
    return stopped(0);

  const int64_t align = std::max<int64_t>(1, c.format.blockAlign);
  // Requests stay whole frames so that a pass never ends inside a frame.
  const int64_t fullRequest = kRequestBytes - kRequestBytes % align;
  // The previous fill's overrun goes first, so no decoded byte is lost at the half boundary.
  std::memcpy(c.staging.data(), c.carry.data(), static_cast<size_t>(c.carryLength));
  size_t produced = static_cast<size_t>(c.carryLength);
  int64_t passBytes = 0;
  bool wrapped = false;
  while (produced < half) {
    if (c.leadingSilence > 0) {
      const int64_t n = std::min<int64_t>(c.leadingSilence, half - produced);
      fillSilence(c, produced, produced + static_cast<size_t>(n));
      c.leadingSilence -= n;
      produced += static_cast<size_t>(n);
      passBytes += n;
      continue;
    }
    // The loop end in bytes, e.g. 2000 ms at 176400 bytes per second is 352800; here is the
    // current byte within the pass.
    const int64_t end = c.bytesPerSecond * c.loopEnd / 1000;
    const int64_t here = c.sourcePosition + passBytes;
    // The last request of a pass is cut to the bytes left before the loop end, in whole frames; at
    // or past the end it becomes 0.
    int64_t request = here + fullRequest < end ? fullRequest : end - here;
    request = std::max<int64_t>(0, request - request % align);
    int64_t got = 0;
    if (!ogg) {
      const int64_t available =
          std::max<int64_t>(0, static_cast<int64_t>(c.pcmSize) - c.decoderPosition);
      got = std::min(request, available);
      if (got > 0)
        std::memcpy(c.staging.data() + produced,
                    c.sourceData.data() + c.pcmOffset + static_cast<size_t>(c.decoderPosition),
                    static_cast<size_t>(got));
      c.decoderPosition += got;
    } else if (request >= kMinOggRequest) {
      int section = 0;
      got = ov_read(stream.file(), reinterpret_cast<char*>(c.staging.data() + produced),
                    static_cast<int>(request), 0, 2, 1, &section);
      if (got < 0) return stopped(produced);
    }
    produced += static_cast<size_t>(got);
    passBytes += got;
    // Zero bytes means the pass ended: loop end reached, PCM exhausted or end of the Ogg stream.
    if (got != 0) continue;

    // The pass has ended. A pass that produced nothing right after a wrap would
    // loop forever (a loop end at 0, say): it ends the fill like the last pass.
    if (c.passesToFill == 1 || (wrapped && passBytes == 0)) {
      fillSilence(c, produced, half);
      produced = half;
      break;
    }
    c.passesToFill = std::max(c.passesToFill - 1, 0);
    c.passLoopEnd = c.loopEnd;
    c.passLoopStart = loopStart;
    // A loop start at or past the loop end restarts from 0, and the changed local copy makes the
    // outcome report loopStartCleared.
    if (loopStart >= c.loopEnd) loopStart = 0;
    const int64_t ms = positionFor(c, loopStart);
    if (!ogg) {
      placeWaveDecoder(c, ms);
    } else if (ov_time_seek(stream.file(),
                            static_cast<double>(std::max<int64_t>(ms, 0)) / 1000.0) != 0) {
      return stopped(produced);
    }
    passBytes = 0;
    wrapped = true;
  }
  // Only the current pass's bytes are added, since positionFor already reset sourcePosition to the
  // loop start at the last wrap.
  c.sourcePosition += passBytes;
  if (ogg) c.decoderPosition = ov_pcm_tell(stream.file());
  stream.close();
  // The overrun past the half, less than one request, is saved in carry for the next fill.
  c.carryLength = static_cast<int32_t>(produced - half);
  if (c.carryLength > 0)
    std::memcpy(c.carry.data(), c.staging.data() + half, static_cast<size_t>(c.carryLength));
  outcome.result = writeHalf(c);
  outcome.loopStartCleared = loopStart != c.loopStart;
  return outcome;
}

void publishFill(SoundChannel& c, const FillOutcome& outcome) {
  // Applied after the fill returns, so the channel's loopStart is changed only here and not during
  // the fill itself.
  if (outcome.loopStartCleared) c.loopStart = 0;
}

void releaseSoundBuffers(SoundChannel& c) {
  if (c.output) c.output->stop();
  c.output.reset();
  // Assigning empty vectors frees their memory, and empty staging and carry are what createOutput
  // needs before it builds new buffers.
  c.staging = {};
  c.carry = {};
}

void releaseSound(SoundChannel& c) {
  releaseSoundBuffers(c);
  // Emptying sourceData is what lets installSource accept a new source on this channel.
  c.sourceData = {};
  c.pcmOffset = 0;
  c.pcmSize = 0;
  c.startPosition = 0;
  c.loopStart = 0;
  c.bytesBeforeErrorStop = -1;
}

}  // namespace vx::audio
