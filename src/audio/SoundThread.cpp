/*
 * Ticks the engine on a thread of its own: each pass sleeps 3 ms while requests wait or 20 ms
 * otherwise, then ticks at the clock's time, until a tick reports quit; stop() sets that flag and
 * joins.
 */
#include "audio/SoundThread.h"

#include <chrono>

#include "audio/SoundEngine.h"

namespace vx::audio {

namespace {
constexpr auto kBusyTick = std::chrono::milliseconds(3);
constexpr auto kIdleTick = std::chrono::milliseconds(20);
}  // namespace

SoundThread::SoundThread(SoundEngine& engine, std::function<uint32_t()> clock)
    : engine_(engine), clock_(std::move(clock)) {
  status_.store(kRunning);
  thread_ = std::thread([this] { run(); });
}

SoundThread::~SoundThread() {
  stop();
}

void SoundThread::stop() {
  engine_.requestQuit();
  if (thread_.joinable()) thread_.join();
}

void SoundThread::run() {
  for (;;) {
    std::this_thread::sleep_for(engine_.requestsWaiting() ? kBusyTick : kIdleTick);
    if (engine_.tick(clock_())) break;
  }
  // Channels are released on this thread, before the status says finished.
  engine_.releaseAll();
  status_.store(kFinished);
}

}  // namespace vx::audio
