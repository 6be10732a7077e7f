/*
 * Decodes a whole WAV image in memory into interleaved signed 16-bit PCM through libsndfile's
 * virtual I/O. The MemoryFile callbacks serve the span as a read-only file; convertWave opens it,
 * checks for a WAV of 1 to 8 channels at a positive rate, reads it in pieces into one growing
 * buffer and fills the PCM format from the file's rate and channel count. Every refusal is a
 * kCannotRead failure whose argument is the reason's text.
 */
#include "audio/WaveConverter.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "messages/MessageNumbers.h"

namespace vx::audio {

namespace {

// libsndfile's virtual I/O over a byte span.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t fileLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t base = 0;
  if (whence == SEEK_CUR)
    base = f->position;
  else if (whence == SEEK_END)
    base = size;
  else if (whence != SEEK_SET)
    return -1;
  const sf_count_t target = base + offset;
  // Only a position before the start is refused; a position past the end is kept, and reads there
  // return 0 bytes.
  if (target < 0) return -1;
  f->position = target;
  return f->position;
}

sf_count_t fileRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  if (count <= 0 || f->position >= size) return 0;
  const sf_count_t n = std::min(count, size - f->position);
  std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

// Writes nothing and reports 0 bytes; the file is only opened for reading.
sf_count_t fileWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t fileTell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

Failure refused(std::string reason) {
  return Failure(msg::kCannotRead, {std::move(reason)});
}

}  // namespace

Result<ConvertedWave> convertWave(std::span<const uint8_t> image) {
  SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
  MemoryFile file{image, 0};
  // A zeroed SF_INFO lets libsndfile work the format out from the header.
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  // With no handle, sf_strerror(nullptr) gives the reason the last open failed.
  if (!sound) return refused(std::string("the converter cannot open it: ") + sf_strerror(nullptr));
  const bool wav = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV ||
                   (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX;
  if (!wav || info.channels <= 0 || info.channels > 8 || info.samplerate <= 0) {
    sf_close(sound);
    return refused("the converter reads it as no WAV of 1 to 8 channels");
  }
  // Two bytes per sample: a stereo frame is 4 bytes, so a piece of 4096 frames is 16,384 bytes.
  const size_t frameBytes = size_t(info.channels) * 2;
  ConvertedWave out;
  std::vector<uint8_t>& pcm = out.pcm;
  // Read in pieces: the frame count in the header may promise more than is there.
  constexpr sf_count_t kPieceFrames = 4096;
  std::vector<int16_t> piece(size_t(kPieceFrames) * size_t(info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_short(sound, piece.data(), kPieceFrames);
    if (got <= 0) break;
    const size_t bytes = size_t(got) * frameBytes;
    // Checked before growing, so the buffer never passes kMaxConvertedBytes; the handle is closed
    // on this path too.
    if (pcm.size() + bytes > kMaxConvertedBytes) {
      sf_close(sound);
      return refused("converted, it would exceed 1 GiB");
    }
    const size_t at = pcm.size();
    pcm.resize(at + bytes);
    std::memcpy(pcm.data() + at, piece.data(), bytes);
  }
  // A read of 0 frames ends the loop at an error as well as at the end, so the error state tells
  // the two apart.
  const int status = sf_error(sound);
  // The text is taken before sf_close, while the handle is still open.
  const std::string error = status != SF_ERR_NO_ERROR ? sf_strerror(sound) : std::string();
  sf_close(sound);
  if (status != SF_ERR_NO_ERROR) return refused("the converter stopped: " + error);
  if (pcm.empty()) return refused("the converter found no samples");
  PcmFormat& format = out.format;
  format.channels = static_cast<uint16_t>(info.channels);
  format.rate = static_cast<uint32_t>(info.samplerate);
  format.bits = 16;
  format.blockAlign = static_cast<uint16_t>(frameBytes);
  // Example: 22,050 Hz stereo gives blockAlign 4 and 88,200 bytes per second.
  format.bytesPerSecond = format.rate * format.blockAlign;
  return out;
}

}  // namespace vx::audio
