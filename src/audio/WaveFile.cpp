#include "audio/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/ByteReader.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
// The smallest "fmt " chunk: tag, channels, rate, bytes per second, block align.
constexpr size_t kMinFormatBytes = 14;
constexpr size_t kExtensibleFormatBytes = 40;
// The extensible format's sub-format GUID for PCM, after its leading tag word.
constexpr std::array<uint8_t, 14> kPcmSubFormatTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool isId(std::span<const uint8_t> id, const char (&text)[5]) {
  return id.size() == 4 && std::memcmp(id.data(), text, 4) == 0;
}

Failure fail(WaveError why) {
  return Failure(msg::kCannotRead, {std::string(waveErrorText(why))});
}

}  // namespace

std::string_view waveErrorText(WaveError error) {
  switch (error) {
    case WaveError::NotRiffWave:
      return "not a RIFF/WAVE file";
    case WaveError::NoFormat:
      return "no fmt chunk";
    case WaveError::ShortFormat:
      return "fmt chunk shorter than 14 bytes";
    case WaveError::NoData:
      return "no data chunk";
    case WaveError::ChunkPastEnd:
      return "a chunk's size runs past the end of the file before the fmt and data chunks";
    case WaveError::Unplayable:
      return "PCM format that cannot be played (channels, bits or block size)";
  }
  return "unreadable";
}

Result<WaveInfo> readWave(std::span<const uint8_t> image) {
  ByteReader r(image);
  const auto riff = r.bytes(4);
  const uint32_t riffSize = r.u32();
  const auto form = r.bytes(4);
  if (!r.ok() || !isId(riff, "RIFF") || !isId(form, "WAVE")) return fail(WaveError::NotRiffWave);

  // The chunks end where the RIFF size says, or earlier where the file does.
  const size_t end = static_cast<size_t>(std::min<uint64_t>(uint64_t{riffSize} + 8, image.size()));
  std::optional<std::span<const uint8_t>> format;
  struct DataChunk {
    size_t offset;
    size_t present;
    uint32_t declared;
  };
  std::optional<DataChunk> data;
  size_t at = kRiffHeaderBytes;
  bool overran = false;  // a chunk's size reached past the end before both were found
  while (at + kChunkHeaderBytes <= end && !(format && data)) {
    r.seek(at);
    const auto id = r.bytes(4);
    const uint32_t size = r.u32();
    const size_t body = at + kChunkHeaderBytes;
    const size_t present = std::min<size_t>(size, end - body);
    if (!format && isId(id, "fmt ")) format = image.subspan(body, present);
    if (!data && isId(id, "data")) data = DataChunk{body, present, size};
    // The next chunk starts after the size rounded up to even.
    const uint64_t next = uint64_t{body} + size + (size & 1u);
    if (next > end) {
      overran = !(format && data);
      break;
    }
    at = static_cast<size_t>(next);
  }
  if ((!format || !data) && overran) return fail(WaveError::ChunkPastEnd);
  if (!format) return fail(WaveError::NoFormat);
  if (format->size() < kMinFormatBytes) return fail(WaveError::ShortFormat);
  if (!data) return fail(WaveError::NoData);

  WaveInfo info;
  ByteReader f(*format);
  info.formatTag = f.u16();
  info.format.channels = f.u16();
  info.format.rate = f.u32();
  info.format.bytesPerSecond = f.u32();
  info.format.blockAlign = f.u16();
  info.format.bits = format->size() >= 16 ? f.u16() : 0;
  info.dataOffset = data->offset;
  info.dataSize = data->present;
  info.declaredDataSize = data->declared;
  info.pcm = info.formatTag == kWaveFormatPcm;
  if (info.formatTag == kWaveFormatExtensible && format->size() >= kExtensibleFormatBytes) {
    // cbSize, valid bits, channel mask, then the sub-format GUID.
    ByteReader sub(format->subspan(24));
    const uint16_t subTag = sub.u16();
    const auto tail = sub.bytes(kPcmSubFormatTail.size());
    info.pcm = sub.ok() && subTag == kWaveFormatPcm &&
               std::equal(tail.begin(), tail.end(), kPcmSubFormatTail.begin());
  }
  if (info.pcm) {
    if (!info.format.playable()) return fail(WaveError::Unplayable);
    // Only whole frames are played (a partial last frame is not a clipped file).
    info.dataSize -= info.dataSize % info.format.blockAlign;
    info.declaredDataSize -= info.declaredDataSize % info.format.blockAlign;
  }
  return info;
}

int64_t pcmLengthMs(uint64_t bytes, const PcmFormat& format) {
  const uint64_t perSecond = uint64_t{format.blockAlign} * format.rate;
  if (perSecond == 0) return 0;
  return static_cast<int64_t>(static_cast<double>(bytes) / static_cast<double>(perSecond) * 1000.0);
}

}  // namespace vx::audio
