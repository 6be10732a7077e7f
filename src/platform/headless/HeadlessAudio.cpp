/*
 * Stands in for a sound device in headless runs, driven by the virtual clock instead of a hardware
 * callback. open hands out a device bound to this output and starts a WAV file with a provisional
 * header. Each advance then pulls the frames that the elapsed time makes due and appends them.
 * close, which also runs when the device is destroyed, rewrites the header with the real data size
 * and closes the file. Only one device may be open at a time, and lock_ guards the shared state on
 * every public entry.
 */
#include "platform/headless/HeadlessAudio.h"

#include <array>
#include <cstring>

namespace vx::platform::headless {

namespace {

constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 16;
constexpr size_t kHeaderBytes = 44;

void putU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

// A canonical 44-byte PCM header for `dataBytes` of 16-bit stereo at `rate`.
std::array<uint8_t, kHeaderBytes> wavHeader(uint32_t rate, uint64_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  // The size is clamped so that 36 + data still fits the 32-bit RIFF size field.
  const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, 0xFFFFFFFFu - 36));
  std::memcpy(h.data(), "RIFF", 4);
  putU32(h.data() + 4, 36 + data);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  putU32(h.data() + 16, 16);
  putU16(h.data() + 20, 1);  // PCM
  putU16(h.data() + 22, kChannels);
  putU32(h.data() + 24, rate);
  // Example: at 44100 Hz the byte rate is 44100 * 2 * 2 = 176400, and each frame takes 4 bytes.
  putU32(h.data() + 28, rate * kChannels * (kBits / 8));
  putU16(h.data() + 32, kChannels * (kBits / 8));
  putU16(h.data() + 34, kBits);
  std::memcpy(h.data() + 36, "data", 4);
  putU32(h.data() + 40, data);
  return h;
}

}  // namespace

class HeadlessAudioDevice final : public AudioDevice {
 public:
  explicit HeadlessAudioDevice(HeadlessAudioOutput& output) : output_(output) {}
  // Dropping the device closes the stream and finishes the file. The device holds only a
  // reference, so the output must outlive every device it hands out.
  ~HeadlessAudioDevice() override { output_.close(); }
  uint32_t rate() const override { return output_.rate_; }

 private:
  HeadlessAudioOutput& output_;
};

// A rate of 0 falls back to 44100 Hz.
HeadlessAudioOutput::HeadlessAudioOutput(uint32_t rate, std::string wavPath)
    : rate_(rate == 0 ? 44100 : rate), wavPath_(std::move(wavPath)) {}

HeadlessAudioOutput::~HeadlessAudioOutput() {
  std::lock_guard guard(lock_);
  finishFile();
}

std::unique_ptr<AudioDevice> HeadlessAudioOutput::open(AudioPull pull) {
  std::lock_guard guard(lock_);
  // A second open while a device is live gets nullptr.
  if (open_) return nullptr;
  open_ = true;
  pull_ = std::move(pull);
  elapsedMs_ = 0;
  framesPulled_ = 0;
  // Reopening after close creates the file anew, which truncates earlier output. The zero-size
  // header is a placeholder that keeps the samples at byte 44; finishFile overwrites it.
  if (!wavPath_.empty() && !file_) {
    file_ = std::fopen(wavPath_.c_str(), "wb");
    if (file_) {
      const auto header = wavHeader(rate_, 0);
      std::fwrite(header.data(), 1, header.size(), file_);
    }
  }
  return std::make_unique<HeadlessAudioDevice>(*this);
}

void HeadlessAudioOutput::close() {
  std::lock_guard guard(lock_);
  open_ = false;
  pull_ = nullptr;
  finishFile();
}

void HeadlessAudioOutput::advance(uint32_t milliseconds) {
  std::lock_guard guard(lock_);
  if (!open_ || !pull_) return;
  elapsedMs_ += milliseconds;
  // Due frames come from the total elapsed time, not from each call, so rounding never
  // accumulates. At 44100 Hz, 16 ms makes 705 frames due; after a second 16 ms, 1411 are due, so
  // 706 more are pulled.
  const uint64_t due = elapsedMs_ * rate_ / 1000;
  // Blocks of at most 1,024 frames, as a real device pulls them.
  constexpr size_t kBlockFrames = 1024;
  while (framesPulled_ < due) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlockFrames, due - framesPulled_));
    // The pull function always gets a zeroed buffer of n stereo frames.
    block_.assign(n * kChannels, 0);
    pull_(block_.data(), n);
    writeFrames(block_.data(), n);
    framesPulled_ += n;
  }
}

void HeadlessAudioOutput::writeFrames(const int16_t* frames, size_t count) {
  if (!file_) return;
  // The file is little-endian like the samples in memory on the machines we build for.
  const size_t bytes = count * kChannels * sizeof(int16_t);
  // Counting what fwrite reports keeps the final header in step with the bytes actually written.
  dataBytes_ += std::fwrite(frames, 1, bytes, file_);
}

void HeadlessAudioOutput::finishFile() {
  if (!file_) return;
  const auto header = wavHeader(rate_, dataBytes_);
  // The header is rewritten in place at the start of the file. file_ is then cleared, so a later
  // close or the destructor does nothing.
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace vx::platform::headless
