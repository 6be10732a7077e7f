// The software mixer behind the sound device: "secondary buffers" that each hold a
// ring of PCM with a play cursor and a write cursor, mixed with their volume (in
// hundredths of a decibel), pan and playback rate into the device's signed 16-bit
// stereo stream.
//
// Thread safety: every buffer operation and mix() take the mixer's own lock, so the
// sound thread may fill rings while the device thread pulls blocks. The lock is held
// only for copies and arithmetic, never across I/O.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace vx::audio {

// Uncompressed PCM as a buffer holds it: 8-bit unsigned, or 16/24/32-bit signed.
struct PcmFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;

  // The formats a buffer can play: 1 to 8 channels, up to 384 kHz, 8/16/24/32 bits,
  // whole frames.
  bool playable() const;
};

class Mixer;

class SecondaryBuffer {
 public:
  ~SecondaryBuffer();
  SecondaryBuffer(const SecondaryBuffer&) = delete;
  SecondaryBuffer& operator=(const SecondaryBuffer&) = delete;

  uint32_t size() const { return static_cast<uint32_t>(ring_.size()); }
  const PcmFormat& format() const { return format_; }

  // Copies bytes into the ring at `offset`, wrapping at the end.
  void write(uint32_t offset, std::span<const uint8_t> bytes);
  // The byte the device plays next, and the first byte that is safe to write (a
  // short lead ahead of the play cursor, as the device has already taken the rest).
  void cursors(uint32_t& play, uint32_t& write) const;
  // One frame at the play cursor (for level meters); false when `out` is not one frame.
  bool frameAtPlayCursor(std::span<uint8_t> out) const;

  // Plays the ring in a loop from the play cursor; stop keeps the cursor.
  void play();
  void stop();
  bool playing() const;
  void setVolume(int32_t hundredthsOfDecibel);
  void setPan(int32_t hundredthsOfDecibel);
  void setPlaybackRate(uint32_t framesPerSecond);
  int32_t volume() const;
  int32_t pan() const;
  uint32_t playbackRate() const;

 private:
  friend class Mixer;
  SecondaryBuffer(Mixer& mixer, const PcmFormat& format, uint32_t bytes);
  // Adds this buffer's next `frames` output frames to `out` (stereo floats).
  void mixInto(float* out, size_t frames, uint32_t deviceRate);

  Mixer& mixer_;
  PcmFormat format_;
  std::vector<uint8_t> ring_;
  uint32_t frameCount_ = 0;
  uint64_t position_ = 0;  // play position in frames, 32 fractional bits
  bool playing_ = false;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  uint32_t rate_ = 0;
};

class Mixer {
 public:
  explicit Mixer(uint32_t deviceRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  uint32_t deviceRate() const { return deviceRate_; }
  // A silent, stopped buffer of `bytes` (rounded down to whole frames); nullptr when
  // the format cannot be played or the size holds no frame.
  std::unique_ptr<SecondaryBuffer> createBuffer(const PcmFormat& format, uint32_t bytes);
  // Mixes `frames` stereo frames of every playing buffer into `out` and advances them.
  void mix(int16_t* out, size_t frames);

 private:
  friend class SecondaryBuffer;
  mutable std::mutex lock_;
  uint32_t deviceRate_;
  std::vector<SecondaryBuffer*> buffers_;
  std::vector<float> scratch_;
};

}  // namespace vx::audio
