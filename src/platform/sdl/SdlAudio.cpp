/*
 * Opens SDL's default output device as 16-bit native-endian stereo and hands each buffer SDL asks
 * for to the engine's pull function. openSdlAudio builds the device, open() initialises the audio
 * subsystem, opens the stream and unpauses it, and the destructor undoes those steps in reverse.
 * SDL calls callback on its own thread.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

namespace vx::platform::sdl {

namespace {

constexpr int kWantedRate = 44100;
constexpr Uint16 kBlockFrames = 1024;

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(AudioPull pull) : pull_(std::move(pull)) {}
  ~SdlAudioDevice() override {
    // Closing waits for a callback in progress.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    // The subsystem is released only after the device is closed, and only if open() initialised
    // it.
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open(AudioOpenStatus& status) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      status = AudioOpenStatus::NoDriver;
      return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate may differ (the mixer resamples); format and channels may not.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      // No device listed means no usable driver; a listed device that refused to open is reported
      // as busy.
      status = SDL_GetNumAudioDevices(0) == 0 ? AudioOpenStatus::NoDriver : AudioOpenStatus::InUse;
      return false;
    }
    rate_ = static_cast<uint32_t>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    status = AudioOpenStatus::Opened;
    return true;
  }

  uint32_t rate() const override { return rate_; }

 private:
  static void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // Each frame is two 16-bit samples, so 4 bytes: a 4,096-byte buffer is 1,024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
    self->pull_(reinterpret_cast<int16_t*>(stream), frames);
  }

  AudioPull pull_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  uint32_t rate_ = kWantedRate;
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudio(AudioPull pull, AudioOpenStatus& status) {
  auto device = std::make_unique<SdlAudioDevice>(std::move(pull));
  if (!device->open(status)) return nullptr;
  return device;
}

}  // namespace vx::platform::sdl
