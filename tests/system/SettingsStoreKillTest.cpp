// The settings store survives a kill during a write: vxtool writes generation after
// generation of one large value and is killed (SIGKILL) at random moments; after every
// kill the store must read, and hold one whole generation — the last one written or
// the one being written — never a mixture or a cut file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/posix/ProcessLauncher.h"
#include "support/TemporaryGameDirectory.h"
#include "system/SettingsStoreFile.h"

namespace vx::system {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Kill";
constexpr int kKills = 30;

// A value of ~64 KB made of one generation number, so a mixture shows.
std::string generationText(int generation) {
  std::string one = std::to_string(generation) + " ";
  std::string text;
  while (text.size() < 65536) text += one;
  return text;
}

// The generation the store holds; -1 when there is none yet, -2 when it is not whole.
int storedGeneration(const fs::path& file) {
  auto store = loadSettingsStore(file);
  if (!store) return -2;
  const StoredValue* v = store->find(kKey, "data");
  if (!v) return -1;
  int generation = std::stoi(v->bytes);
  return v->bytes == generationText(generation) ? generation : -2;
}

TEST(SettingsStoreKill, AKillDuringAWriteLeavesAWholeGeneration) {
  test::TemporaryGameDirectory config;
  const fs::path file = settingsStorePath(config.path(), "killtest");
  auto platform = platform::createHeadlessPlatform();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 20'000);
  int last = -1, struck = 0;
  for (int k = 0; k < kKills; ++k) {
    const int generation = k + 1;
    auto child = platform->startProcess(
        VX_BINARY_DIR "/vxtool", {"setting", "killtest", kKey, "data", "text",
                                  generationText(generation), "--config", config.path().string()});
    ASSERT_NE(child, nullptr);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    platform::posix::killProcess(*child);
    const int status = child->wait();
    const int seen = storedGeneration(file);
    ASSERT_NE(seen, -2) << "kill " << k << ": the store holds no whole generation";
    ASSERT_TRUE(seen == last || seen == generation) << "kill " << k << ": generation " << seen;
    if (status != 0 && seen != generation) ++struck;
    last = seen;
  }
  std::cout << "[ kill test ] " << kKills << " kills of the settings writer; " << struck
            << " struck before the new generation was in place, the store stayed whole\n";
}

}  // namespace
}  // namespace vx::system
