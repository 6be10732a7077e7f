// The sound thread: ticks the sound engine every 20 ms, or every 3 ms while requests
// wait, until the engine's quit flag is seen; then releases every channel.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace vx::audio {

class SoundEngine;

class SoundThread {
 public:
  static constexpr uint8_t kNotStarted = 0xFF;
  static constexpr uint8_t kRunning = 0;
  static constexpr uint8_t kFinished = 1;

  SoundThread(SoundEngine& engine, std::function<uint32_t()> clock);
  // Asks the thread to end and waits for it.
  ~SoundThread();
  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;

  void stop();
  uint8_t status() const { return status_.load(); }

 private:
  void run();

  SoundEngine& engine_;
  std::function<uint32_t()> clock_;
  std::atomic<uint8_t> status_{kNotStarted};
  std::thread thread_;
};

}  // namespace vx::audio
