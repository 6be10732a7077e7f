/*
 * Builds and tears down the sound subsystem. It opens the device with a pull callback that outputs
 * silence until the mixer exists, then gives the mixer, tree, loader and the mode after the open
 * to a new engine, and starts a sound thread only in a threaded run. Without a thread, frame()
 * drives the engine's ticks from the caller's clock. Teardown stops ticking first and destroys the
 * device before the mixer it reads.
 */
#include "audio/SoundSystem.h"

#include <algorithm>
#include <atomic>

namespace vx::audio {

namespace {
constexpr uint32_t kBusyTickMs = 3;
constexpr uint32_t kIdleTickMs = 20;
// After a jump of the clock longer than this the missed ticks are not made up.
constexpr uint32_t kMaxCatchUpMs = 1000;
}  // namespace

SoundSystem::SoundSystem(const SoundSystemSetup& setup) : requested_(setup.mode), log_(setup.log) {
  platform::Platform& platform = *setup.platform;
  // The clock holds a reference to the platform, so the platform must outlive this object and the
  // engine and thread that share the clock.
  clock_ = [&platform] { return platform.ticks(); };
  SoundMode mode = setup.mode;
  if (mode != SoundMode::Off) {
    // The mixer is made first so the device pulls from a living object; its rate is
    // corrected to what the device really gives.
    auto pullTarget = std::make_shared<std::atomic<Mixer*>>(nullptr);
    device_ = platform.openAudio(
        [pullTarget](int16_t* frames, size_t count) {
          if (Mixer* mixer = pullTarget->load())
            mixer->mix(frames, count);
          else
            std::fill(frames, frames + count * 2, int16_t{0});
        },
        deviceStatus_);
    if (device_) {
      mixer_ = std::make_unique<Mixer>(device_->rate());
      pullTarget->store(mixer_.get());
      // Any open device makes the mode Wanted, also when Required was asked; requested_ keeps the
      // configured mode for deviceFailureText.
      mode = SoundMode::Wanted;
    } else {
      mode = SoundMode::Off;
    }
  }
  SoundEngineSetup e;
  e.tree = setup.tree;
  e.loader = setup.loader;
  e.mixer = mixer_.get();
  e.mode = mode;
  e.clock = clock_;
  e.inlineDriving = !setup.threaded;
  engine_ = std::make_unique<SoundEngine>(e);
  if (setup.threaded) thread_ = std::make_unique<SoundThread>(*engine_, clock_);
}

SoundSystem::~SoundSystem() {
  stop();
  // The device goes before the mixer it pulls from.
  device_.reset();
  // The engine goes before the mixer because it holds the mixer's raw pointer.
  engine_.reset();
  mixer_.reset();
}

void SoundSystem::frame(uint32_t now, const SoundHostState& host) {
  engine_->setHostState(host);
  for (const std::string& line : engine_->takeLog())
    if (log_) log_(line);
  if (thread_) return;
  // The first frame, or a gap over 1000 ms, ticks once at now and restarts the count instead of
  // replaying missed ticks; the unsigned difference stays right across the counter's wrap.
  if (!ticked_ || now - lastTick_ > kMaxCatchUpMs) {
    ticked_ = true;
    lastTick_ = now;
    engine_->tick(now);
    return;
  }
  // Example: lastTick_ 1000, now 1045, no requests waiting: ticks run at 1020 and 1040, and the
  // other 5 ms wait for the next frame; the step is chosen again on each pass.
  for (;;) {
    const uint32_t step = engine_->requestsWaiting() ? kBusyTickMs : kIdleTickMs;
    if (now - lastTick_ < step) break;
    lastTick_ += step;
    engine_->tick(lastTick_);
  }
}

void SoundSystem::stop() {
  if (thread_) {
    thread_->stop();
    thread_.reset();
  } else if (engine_) {
    engine_->requestQuit();
    engine_->tick(clock_());
    engine_->releaseAll();
  }
}

std::string_view deviceFailureText(platform::AudioOpenStatus status, SoundMode requested) {
  using S = platform::AudioOpenStatus;
  switch (status) {
    case S::OutOfMemory:
      return "メモリ不足です。";
    case S::InvalidArgument:
      return "無効なパラメータです。";
    case S::InUse:
      return "サウンドリソースが使用中でした。他の音楽プレーヤー等、起動、常駐しているソフトがあれ"
             "ば終了させてください。";
    case S::NoDriver:
      // Only the NoDriver text depends on the configured mode; Opened and Failed give an empty
      // view, meaning no box.
      return requested == SoundMode::Required
                 ? "利用可能なサウンドドライバが存在しませんでした。起動にはサウンド機能が正常に動"
                   "作している必要があります。"
                 : "サウンド機能が無効になっています。アプリケーション終了までサウンドは出力されま"
                   "せん。";
    case S::Opened:
    case S::Failed:
      break;
  }
  return {};
}

}  // namespace vx::audio
