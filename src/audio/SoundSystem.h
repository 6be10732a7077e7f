// The whole sound subsystem of a run: the device (through the platform), the mixer
// it pulls, the sound engine and, in a threaded run, the sound thread. Start-up makes
// it once the window exists; shutdown destroys it (thread first, then the device).
//
// Without a thread (headless runs, tests) the owner calls frame() once per frame and
// the due ticks run there, in virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "audio/Mixer.h"
#include "audio/SoundEngine.h"
#include "audio/SoundThread.h"
#include "platform/Platform.h"

namespace vx::audio {

struct SoundSystemSetup {
  platform::Platform* platform = nullptr;
  ObjectTree* tree = nullptr;
  SoundFileLoader* loader = nullptr;
  SoundMode mode = SoundMode::Wanted;  // from the configuration
  std::function<void(std::string_view)> log;
  bool threaded = true;
};

class SoundSystem {
 public:
  explicit SoundSystem(const SoundSystemSetup& setup);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // How opening the device went (Opened also when sound is off and none was tried).
  platform::AudioOpenStatus deviceStatus() const { return deviceStatus_; }
  // The configured mode, and whether sound works (the mode after the device open).
  SoundMode requestedMode() const { return requested_; }
  bool soundWorks() const { return engine_->soundOn(); }
  SoundEngine& engine() { return *engine_; }
  Mixer* mixer() { return mixer_.get(); }

  // Starts the keep-alive loop (sound on only).
  bool createKeepAlive() { return engine_->createKeepAlive(); }
  // Once per frame: hands over the window's activity, writes the engine's log lines
  // and runs the due ticks when there is no thread.
  void frame(uint32_t now, const SoundHostState& host);
  // Ends the thread (the quit flag) and releases every channel; the device stays
  // open until destruction.
  void stop();

 private:
  SoundMode requested_;
  platform::AudioOpenStatus deviceStatus_ = platform::AudioOpenStatus::Opened;
  std::function<uint32_t()> clock_;
  std::function<void(std::string_view)> log_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<SoundEngine> engine_;
  std::unique_ptr<SoundThread> thread_;
  bool ticked_ = false;
  uint32_t lastTick_ = 0;
};

// The text of the box that tells the user why sound is off (UTF-8), or empty when
// nothing is shown.
std::string_view deviceFailureText(platform::AudioOpenStatus status, SoundMode requested);
constexpr std::string_view kDeviceFailureCaption = "サウンド初期化エラー";

}  // namespace vx::audio
