/*
 * Mixes PCM sound in software. Each SecondaryBuffer holds a ring of frames in its source format,
 * and Mixer::mix sums every registered buffer that is playing into a float scratch and writes
 * interleaved 16-bit stereo. createBuffer registers each buffer it makes, and the buffer's
 * destructor unregisters it, so the mixer must outlive its buffers. All buffer state is guarded by
 * the mixer's lock. mixInto runs while mix holds that lock. A buffer's position is a 32.32
 * fixed-point frame index, and rate changes are resampled by linear interpolation between
 * neighbouring frames.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/SoundUnits.h"

namespace vx::audio {

namespace {

// How far ahead of the play cursor writing is safe: the device takes its blocks
// this far ahead, so the bytes just after the play cursor are already committed.
constexpr uint32_t kWriteLeadDivisor = 100;  // a hundredth of a second

// Scales one sample to the range -1..1. Eight-bit samples are unsigned around 128. A 24-bit sample
// is placed in the top three bytes and shifted back to extend its sign, so the bytes 00 00 80 give
// -8388608, which is -1.0.
template <int Bits>
float sampleAt(const uint8_t* p) {
  if constexpr (Bits == 8) {
    return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
  } else if constexpr (Bits == 16) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v * (1.0f / 32768.0f);
  } else if constexpr (Bits == 24) {
    const int32_t v = static_cast<int32_t>((uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) |
                                           (uint32_t{p[2]} << 24)) >>
                      8;
    return static_cast<float>(v) * (1.0f / 8388608.0f);
  } else {
    int32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<float>(v) * (1.0f / 2147483648.0f);
  }
}

// The integer part of `position` picks frame i and the fraction t blends it with the next frame,
// which wraps to 0 after the last one. Mono feeds both sides. For example, 22050 Hz played at
// 44100 Hz gives a step of 0x80000000, which is half a frame per output frame.
template <int Bits>
void mixFrames(const uint8_t* ring, uint32_t frameCount, const PcmFormat& f, uint64_t& position,
               uint64_t step, float left, float right, float* out, size_t frames) {
  constexpr uint32_t kSampleBytes = Bits / 8;
  const bool stereo = f.channels >= 2;
  const uint64_t wrap = uint64_t{frameCount} << 32;
  for (size_t n = 0; n < frames; ++n) {
    const uint32_t i = static_cast<uint32_t>(position >> 32);
    const uint32_t j = i + 1 == frameCount ? 0 : i + 1;
    const float t = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    const uint8_t* a = ring + size_t{i} * f.blockAlign;
    const uint8_t* b = ring + size_t{j} * f.blockAlign;
    float l = sampleAt<Bits>(a);
    float r = stereo ? sampleAt<Bits>(a + kSampleBytes) : l;
    // A position exactly on a frame needs no second read.
    if (t != 0.0f) {
      const float lb = sampleAt<Bits>(b);
      const float rb = stereo ? sampleAt<Bits>(b + kSampleBytes) : lb;
      l += (lb - l) * t;
      r += (rb - r) * t;
    }
    out[2 * n] += l * left;
    out[2 * n + 1] += r * right;
    position += step;
    // Keeps the position inside the ring, so looping playback continues from the start.
    if (position >= wrap) position -= wrap;
  }
}

}  // namespace

bool PcmFormat::playable() const {
  // Beyond these no real sound goes, and a one-second ring would become huge.
  constexpr uint16_t kMaxChannels = 8;
  constexpr uint32_t kMaxRate = 384000;
  if (channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxRate) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Frames must be packed exactly; for example, two 16-bit channels need a blockAlign of 4.
  return blockAlign == channels * (bits / 8);
}

SecondaryBuffer::SecondaryBuffer(Mixer& mixer, const PcmFormat& format, uint32_t bytes)
    : mixer_(mixer), format_(format), rate_(format.rate) {
  // A partial frame at the end is dropped, so 1001 bytes with a blockAlign of 4 give 250 frames
  // and a 1000-byte ring.
  frameCount_ = bytes / format.blockAlign;
  // Silence: 0x80 for unsigned 8-bit samples, zero otherwise.
  ring_.assign(size_t{frameCount_} * format.blockAlign, format.bits == 8 ? 0x80 : 0x00);
}

SecondaryBuffer::~SecondaryBuffer() {
  std::lock_guard guard(mixer_.lock_);
  auto& list = mixer_.buffers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The offset is taken modulo the ring size, and writing wraps to the ring's start. A span longer
// than the ring keeps wrapping, so its last bytes win.
void SecondaryBuffer::write(uint32_t offset, std::span<const uint8_t> bytes) {
  std::lock_guard guard(mixer_.lock_);
  const size_t size = ring_.size();
  if (size == 0) return;
  size_t at = offset % size;
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t part = std::min(bytes.size() - done, size - at);
    std::memcpy(ring_.data() + at, bytes.data() + done, part);
    done += part;
    at = 0;
  }
}

void SecondaryBuffer::cursors(uint32_t& play, uint32_t& write) const {
  std::lock_guard guard(mixer_.lock_);
  const uint32_t frame = static_cast<uint32_t>(position_ >> 32);
  play = frame * format_.blockAlign;
  // Ahead by a hundredth of a second, at least one frame, so 44100 Hz gives 441 frames. The lead
  // applies only while playing.
  const uint32_t lead = std::max<uint32_t>(1, format_.rate / kWriteLeadDivisor);
  write = static_cast<uint32_t>(((uint64_t{frame} + (playing_ ? lead : 0)) % frameCount_) *
                                format_.blockAlign);
}

bool SecondaryBuffer::frameAtPlayCursor(std::span<uint8_t> out) const {
  std::lock_guard guard(mixer_.lock_);
  // Copies exactly one frame; any other size is refused with false.
  if (out.size() != format_.blockAlign) return false;
  const size_t frame = static_cast<size_t>(position_ >> 32);
  std::memcpy(out.data(), ring_.data() + frame * format_.blockAlign, out.size());
  return true;
}

void SecondaryBuffer::play() {
  std::lock_guard guard(mixer_.lock_);
  playing_ = true;
}
void SecondaryBuffer::stop() {
  std::lock_guard guard(mixer_.lock_);
  playing_ = false;
}
bool SecondaryBuffer::playing() const {
  std::lock_guard guard(mixer_.lock_);
  return playing_;
}
void SecondaryBuffer::setVolume(int32_t v) {
  std::lock_guard guard(mixer_.lock_);
  // Volumes are attenuations from kSilentAttenuation up to 0, and pans have the same size of range
  // on both sides.
  volume_ = std::clamp(v, kSilentAttenuation, 0);
}
void SecondaryBuffer::setPan(int32_t p) {
  std::lock_guard guard(mixer_.lock_);
  pan_ = std::clamp(p, kSilentAttenuation, -kSilentAttenuation);
}
void SecondaryBuffer::setPlaybackRate(uint32_t rate) {
  std::lock_guard guard(mixer_.lock_);
  rate_ = rate;
}
int32_t SecondaryBuffer::volume() const {
  std::lock_guard guard(mixer_.lock_);
  return volume_;
}
int32_t SecondaryBuffer::pan() const {
  std::lock_guard guard(mixer_.lock_);
  return pan_;
}
uint32_t SecondaryBuffer::playbackRate() const {
  std::lock_guard guard(mixer_.lock_);
  return rate_;
}

// Runs under the lock that Mixer::mix already holds. Buffers that are stopped, empty or at rate 0
// add nothing.
void SecondaryBuffer::mixInto(float* out, size_t frames, uint32_t deviceRate) {
  if (!playing_ || frameCount_ == 0 || rate_ == 0) return;
  const uint64_t step = (uint64_t{rate_} << 32) / deviceRate;
  const float gain = gainOf(volume_);
  // A pan takes its attenuation off the opposite side only.
  const float left = gain * (pan_ > 0 ? gainOf(-pan_) : 1.0f);
  const float right = gain * (pan_ < 0 ? gainOf(pan_) : 1.0f);
  const uint8_t* ring = ring_.data();
  switch (format_.bits) {
    case 8:
      mixFrames<8>(ring, frameCount_, format_, position_, step, left, right, out, frames);
      break;
    case 16:
      mixFrames<16>(ring, frameCount_, format_, position_, step, left, right, out, frames);
      break;
    case 24:
      mixFrames<24>(ring, frameCount_, format_, position_, step, left, right, out, frames);
      break;
    // playable admits only 8, 16, 24 and 32 bits, so this case handles 32-bit samples.
    default:
      mixFrames<32>(ring, frameCount_, format_, position_, step, left, right, out, frames);
      break;
  }
}

// A device rate of 0 falls back to 44100.
Mixer::Mixer(uint32_t deviceRate) : deviceRate_(deviceRate == 0 ? 44100 : deviceRate) {}

Mixer::~Mixer() = default;

std::unique_ptr<SecondaryBuffer> Mixer::createBuffer(const PcmFormat& format, uint32_t bytes) {
  // Returns null for a format that cannot be played or for fewer bytes than one frame, so every
  // buffer has at least one frame.
  if (!format.playable() || bytes < format.blockAlign) return nullptr;
  std::unique_ptr<SecondaryBuffer> buffer(new SecondaryBuffer(*this, format, bytes));
  std::lock_guard guard(lock_);
  buffers_.push_back(buffer.get());
  return buffer;
}

// `out` receives frames * 2 interleaved samples. The sum is scaled, clamped and rounded, so a
// summed 1.0 becomes 32768 and is clamped to 32767.
void Mixer::mix(int16_t* out, size_t frames) {
  std::lock_guard guard(lock_);
  scratch_.assign(frames * 2, 0.0f);
  for (SecondaryBuffer* b : buffers_) b->mixInto(scratch_.data(), frames, deviceRate_);
  for (size_t k = 0; k < frames * 2; ++k) {
    const float v = std::clamp(scratch_[k] * 32768.0f, -32768.0f, 32767.0f);
    out[k] = static_cast<int16_t>(std::lrint(v));
  }
}

}  // namespace vx::audio
