// The sound engine with its thread: file reading and decoding happen without the
// engine's lock (a post for another channel goes in while a load is stuck), the quit
// flag wakes waiting posters, and a whole run over a real resource store, with one
// missing file, is free of data races (this file runs under ThreadSanitizer).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <random>
#include <thread>

#include "audio/SoundEngineFixture.h"
#include "audio/SoundThread.h"
#include "audio/StoreSoundFiles.h"
#include "base/ProcessState.h"
#include "messages/LineMessageSink.h"
#include "resources/FileLayer.h"
#include "resources/ResourceStore.h"

namespace vx::audio::testing {
namespace {

uint32_t steadyMs() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// A loader whose reads of "slow.wav" stop until the test lets them go on.
class LatchedFiles final : public SoundFileLoader {
 public:
  Result<std::vector<uint8_t>> read(std::string_view name,
                                    const resources::LookupRecord* found) override {
    if (name == "slow.wav") {
      entered.count_down();
      release.wait();
    }
    return files.read(name, found);
  }
  MemorySoundFiles files;
  std::latch entered{1};
  std::latch release{1};
};

class ThreadedSound : public SoundEngineTest {
 protected:
  void startThreaded(SoundFileLoader& files) {
    SoundEngineSetup setup;
    setup.tree = &tree;
    setup.loader = &files;
    setup.mixer = &mixer;
    setup.clock = steadyMs;
    engine = std::make_unique<SoundEngine>(setup);
  }
  ObjectNode& leafWithKind(const std::string& path) {
    ObjectNode& n = node(path);
    auto guard = engine->lock();
    channel(n).sourceKind = SourceKind::Wave;
    return n;
  }
};

TEST_F(ThreadedSound, APostForAnotherChannelGoesInWhileALoadIsStuck) {
  LatchedFiles files;
  files.files.files["slow.wav"] = rampWave(44100, 100);
  startThreaded(files);
  ObjectNode& slow = leafWithKind("slow");
  ObjectNode& other = leafWithKind("other");
  SoundThread thread(*engine, steadyMs);
  engine->post(&slow, SoundOp::Load, 0, "slow.wav");
  files.entered.wait();  // the sound thread is inside the read now
  {
    // The lock is free while the file is read: the script side can post and look.
    auto probe = engine->tryLock();
    const bool free = probe.owns_lock();
    if (!free) files.release.count_down();  // let the thread go on before failing
    ASSERT_TRUE(free);
  }
  engine->post(&other, SoundOp::SetVolume, 99);
  EXPECT_TRUE(engine->requestsWaiting());
  files.release.count_down();
  engine->postAndWait(&other, SoundOp::Nop, 0);
  auto guard = engine->lock();
  EXPECT_EQ(channel(slow).state, ChannelState::Loaded);
  EXPECT_EQ(channel(other).volume, 99);  // it ran, after the load
}

TEST_F(ThreadedSound, QuitWakesAPosterThatWaits) {
  startThreaded(loader);  // no thread serves the ring
  ObjectNode& n = node("a");
  std::thread poster([&] { engine->postAndWait(&n, SoundOp::SetVolume, 5); });
  while (!engine->requestsWaiting()) std::this_thread::yield();
  engine->requestQuit();
  poster.join();
  EXPECT_TRUE(engine->requestsWaiting());  // it returned without being served
}

// A game folder with two sound files; a third name has no file.
class StoreSound : public ThreadedSound {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vx-sound-thread-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "snd");
    writeFile("snd/a.wav", rampWave(44100, 1500));
    writeFile("snd/b.wav", demosounds::pcmWave(demosounds::tone(1, 22050, 700, 440.0)));
    process.gameDirectoryNative = dir.string();
    process.gameDirectory = resources::systemFormOfDirectory(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void writeFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir;
  ProcessState process;
  LineMessageSink sink{[](std::string_view) {}};
  resources::GameConfiguration configuration;
  resources::ResourceStore store{process, sink, configuration};
};

TEST_F(StoreSound, AThreadedRunOverTheStoreWithAMissingFileIsRaceFree) {
  StoreSoundFiles files(store);
  startThreaded(files);
  const std::vector<std::string> names{"snd\\a.wav", "snd\\b.wav", "snd\\gone.wav"};
  std::vector<ObjectNode*> nodes;
  std::vector<std::string> lines;
  for (size_t i = 0; i < names.size(); ++i) nodes.push_back(&leafWithKind("s" + std::to_string(i)));
  {
    SoundThread thread(*engine, steadyMs);
    // The device pulls on a thread of its own, as SDL's callback does.
    std::atomic<bool> playing{true};
    std::thread device([&] {
      std::vector<int16_t> block(2 * 512);
      while (playing.load()) {
        mixer.mix(block.data(), 512);
        std::this_thread::yield();
      }
    });
    for (size_t i = 0; i < names.size(); ++i) {
      // The script side finds the file, the sound thread reads it from there; the
      // missing one goes without a record and is looked up (and missed) there.
      resources::LookupRecord record;
      const bool found = resources::locateResource(store, names[i], record) > 0;
      EXPECT_EQ(found, i < 2) << names[i];
      engine->post(nodes[i], SoundOp::Load, 0, names[i], found ? &record : nullptr);
      engine->post(nodes[i], SoundOp::SetLoopStart, 100);
      engine->postAndWait(nodes[i], SoundOp::Play, i == 0 ? 0 : 300);
    }
    for (int round = 0; round < 40; ++round) {
      ObjectNode& n = *nodes[round % 2];
      engine->post(&n, SoundOp::SetPan, 100 + round);
      engine->post(&n, SoundOp::SetVolume, 200 + round);
      if (round % 10 == 5) engine->postAndWait(&n, SoundOp::Pause, 1);
      if (round % 10 == 7) engine->postAndWait(&n, SoundOp::Pause, 0);
      for (std::string& line : engine->takeLog()) lines.push_back(std::move(line));
      // What SOUND_INFO reads, while the thread fills and the device pulls.
      auto guard = engine->lock();
      const SoundChannel& c = channel(n);
      EXPECT_TRUE(isPlaying(c.state));
      EXPECT_EQ(c.loopStart, 100);
      EXPECT_GE(c.playedBytes, 0);
    }
    for (ObjectNode* n : nodes) {
      engine->postAndWait(n, SoundOp::Unload, 0);
      engine->removeNode(*n);
    }
    playing.store(false);
    device.join();
  }
  for (std::string& line : engine->takeLog()) lines.push_back(std::move(line));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "sound: cannot load (snd\\gone.wav): not found");
}

}  // namespace
}  // namespace vx::audio::testing
