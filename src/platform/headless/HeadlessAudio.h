// The headless sound device: no hardware, the mixer is pulled as the virtual clock
// moves, so a run's sound output depends only on its script and input. The frames
// can go to a 16-bit stereo WAV file (the player's --audio-out).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform::headless {

class HeadlessAudioOutput {
 public:
  HeadlessAudioOutput(uint32_t rate, std::string wavPath);
  ~HeadlessAudioOutput();

  // The device made by openAudio; nullptr when one is already open.
  std::unique_ptr<AudioDevice> open(AudioPull pull);
  // The virtual clock moved: pull the frames that became due.
  void advance(uint32_t milliseconds);

 private:
  friend class HeadlessAudioDevice;
  void close();
  void writeFrames(const int16_t* frames, size_t count);
  void finishFile();

  std::mutex lock_;
  uint32_t rate_;
  std::string wavPath_;
  AudioPull pull_;
  bool open_ = false;
  uint64_t elapsedMs_ = 0;
  uint64_t framesPulled_ = 0;
  std::vector<int16_t> block_;
  std::FILE* file_ = nullptr;
  uint64_t dataBytes_ = 0;
};

}  // namespace vx::platform::headless
