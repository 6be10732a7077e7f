// A sound engine on its own: a sound tree, sound files from a map, a mixer that is
// pulled only when a test lets time pass, and ticks driven explicitly, so every step
// of a channel's life can be checked deterministically.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MemorySoundFiles.h"
#include "audio/SoundEngine.h"
#include "audio/SoundUnits.h"
#include "demosounds/SoundSynth.h"

namespace vx::audio::testing {

// A 16-bit stereo WAV whose every sample is the frame number (mod 32768) on the left
// and its negation on the right, so a position in the output names its source frame.
inline std::vector<uint8_t> rampWave(int rate, int ms) {
  demosounds::Samples s{2, rate, {}};
  const int frames = rate * ms / 1000;
  for (int i = 0; i < frames; ++i) {
    s.data.push_back(static_cast<int16_t>(i % 32768));
    s.data.push_back(static_cast<int16_t>(-(i % 32768)));
  }
  return demosounds::pcmWave(s);
}

class SoundEngineTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kDeviceRate = 44100;

  SoundEngineTest() { SoundEngine::prepareTree(tree); }

  void start(SoundMode mode = SoundMode::Wanted, bool withDevice = true) {
    SoundEngineSetup setup;
    setup.tree = &tree;
    setup.loader = &loader;
    setup.mixer = withDevice ? &mixer : nullptr;
    setup.mode = mode;
    setup.clock = [this] { return now; };
    setup.inlineDriving = true;
    engine = std::make_unique<SoundEngine>(setup);
  }

  // A leaf (or group) below "S0" with a default channel.
  ObjectNode& node(const std::string& path, bool group = false) {
    auto guard = engine->lock();
    ObjectNode* n = tree.create("S0/" + path, group, 1);
    EXPECT_TRUE(n) << path;
    ObjectTree::setRecord(*n, std::make_unique<SoundChannel>());
    return *n;
  }
  SoundChannel& channel(ObjectNode& n) { return *channelOf(&n); }

  // Loads `file` (as the SOUND command does: kind first, then Load) into a leaf.
  ObjectNode& loaded(const std::string& path, const std::string& file,
                     SourceKind kind = SourceKind::Wave) {
    ObjectNode& n = node(path);
    channel(n).sourceKind = kind;
    engine->postAndWait(&n, SoundOp::Load, 0, file);
    return n;
  }

  // Lets `ms` pass: the device plays that long, then the sound thread ticks.
  void pass(uint32_t ms, uint32_t step = 20) {
    for (uint32_t done = 0; done < ms; done += step) {
      const uint32_t n = std::min(step, ms - done);
      played_ += uint64_t{n} * kDeviceRate;
      const size_t frames = static_cast<size_t>(played_ / 1000 - pulled_);
      pulled_ += frames;
      out.resize(out.size() + frames * 2);
      mixer.mix(out.data() + out.size() - frames * 2, frames);
      now += n;
      engine->tick(now);
    }
  }

  ObjectTree tree{"S0", true, 1};
  MemorySoundFiles loader;
  Mixer mixer{kDeviceRate};
  std::unique_ptr<SoundEngine> engine;
  uint32_t now = 1000;
  std::vector<int16_t> out;  // everything the device played, stereo

 private:
  uint64_t played_ = 0;
  uint64_t pulled_ = 0;
};

}  // namespace vx::audio::testing
