#include "audio/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/ByteReader.h"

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

std::optional<WaveInfo> fail(WaveError* error, WaveError why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<WaveInfo> readWave(std::span<const uint8_t> image, WaveError* error) {
  if (error) *error = WaveError::None;
  ByteReader r(image);
  const auto riff = r.bytes(4);
  const uint32_t riffSize = r.u32();
  const auto form = r.bytes(4);
  if (!r.ok() || !isId(riff, "RIFF") || !isId(form, "WAVE"))
    return fail(error, WaveError::NotRiffWave);

  // The chunks end where the RIFF size says, or earlier where the file does.
  const size_t end = static_cast<size_t>(std::min<uint64_t>(uint64_t{riffSize} + 8, image.size()));
  std::optional<std::span<const uint8_t>> format;
  std::optional<std::pair<size_t, size_t>> data;
  size_t at = kRiffHeaderBytes;
  while (at + kChunkHeaderBytes <= end && !(format && data)) {
    r.seek(at);
    const auto id = r.bytes(4);
    const uint32_t size = r.u32();
    const size_t body = at + kChunkHeaderBytes;
    const size_t present = std::min<size_t>(size, end - body);
    if (!format && isId(id, "fmt ")) format = image.subspan(body, present);
    if (!data && isId(id, "data")) data = std::pair{body, present};
    // The next chunk starts after the size rounded up to even.
    const uint64_t next = uint64_t{body} + size + (size & 1u);
    if (next > end) break;
    at = static_cast<size_t>(next);
  }
  if (!format) return fail(error, WaveError::NoFormat);
  if (format->size() < kMinFormatBytes) return fail(error, WaveError::ShortFormat);
  if (!data) return fail(error, WaveError::NoData);

  WaveInfo info;
  ByteReader f(*format);
  info.formatTag = f.u16();
  info.format.channels = f.u16();
  info.format.rate = f.u32();
  info.format.bytesPerSecond = f.u32();
  info.format.blockAlign = f.u16();
  info.format.bits = format->size() >= 16 ? f.u16() : 0;
  info.dataOffset = data->first;
  info.dataSize = data->second;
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
    if (!info.format.playable()) return fail(error, WaveError::Unplayable);
    // Only whole frames are played.
    info.dataSize -= info.dataSize % info.format.blockAlign;
  }
  return info;
}

int64_t pcmLengthMs(uint64_t bytes, const PcmFormat& format) {
  const uint64_t perSecond = uint64_t{format.blockAlign} * format.rate;
  if (perSecond == 0) return 0;
  return static_cast<int64_t>(static_cast<double>(bytes) / static_cast<double>(perSecond) * 1000.0);
}

}  // namespace vx::audio
