// The kill test: a game saves in a loop while the player is killed (SIGKILL) at
// random moments. After every kill the save file must load and hold one whole
// generation — the one seen before the kill or a later one — never a mixture.
// VX_KILL_COUNT sets the number of kills (100 by default; tests/save/kill_stress.sh
// runs 1,000).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/posix/ProcessLauncher.h"
#include "save/SaveFiles.h"
#include "save/SaveFixture.h"
#include "save/VariableBlocks.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::save {
namespace {

namespace fs = std::filesystem;

// Variables by declaration order: 1000 the generation, 1001 the array, 1002 the label.
constexpr int64_t kGeneration = 1000, kArray = 1001, kLabel = 1002;
constexpr int kArraySize = 30000;

// Every frame one generation: all of the array, the label and the counter change
// together and go into the file in one SAVE.
const char* kGameScript = R"(global int gen
global int data[30000]
global string label
*SYSTEM_START
LOAD file="kill", block=3, variable=gen
loop
  gen += 1
  data[] = gen
  data[gen % 30000] = -gen
  label = "generation " + str(gen)
  SAVE block=1, variable=data[]
  SAVE block=2, variable=label
  SAVE block=3, variable=gen
  SAVE file="kill"
  WAIT 1
end
)";

struct Generation {
  bool consistent = false;
  int64_t number = -1;
};

// The variables as the game declares them, to restore a file into.
script::VariableTable gameVariables() {
  script::VariableTable table;
  table.create(kLabel + 1);
  auto define = [&](int64_t n, uint8_t kind, int32_t size) {
    script::Variable& v = *table.find(n);
    v.dimensionCount = 1;
    v.dimensions[0] = size;
    script::VariableTable::allocate(v, kind, {});
  };
  define(kGeneration, script::kKindInteger, 1);
  define(kArray, script::kKindInteger, kArraySize);
  define(kLabel, script::kKindString, 1);
  return table;
}

Generation readGeneration(const fs::path& file) {
  Generation g;
  const auto bytes = readSaveFile(file);
  if (!bytes) return g;
  script::VariableTable table = gameVariables();
  PlainSaveVariables vars(table);
  const VariableTarget targets[] = {{kArray, true, 0}, {kLabel, false, 0}, {kGeneration, false, 0}};
  for (int block = 1; block <= 3; ++block) {
    FoundBlock found;
    if (findBlock(*bytes, block, "LOAD", "block", found)) return g;
    if (restoreVariableBlock(vars, found, targets[block - 1], {})) return g;
  }
  const int64_t n = table.find(kGeneration)->integers[0];
  const auto& data = table.find(kArray)->integers;
  for (int64_t e = 0; e < kArraySize; ++e)
    if (data[e] != (e == n % kArraySize ? -n : n)) return g;
  if (table.find(kLabel)->strings[0] != "generation " + std::to_string(n)) return g;
  g.consistent = true;
  g.number = n;
  return g;
}

TEST(SaveKill, EveryKillLeavesTheOldOrTheNewGeneration) {
  const char* countText = std::getenv("VX_KILL_COUNT");
  const int kills = countText ? std::atoi(countText) : 100;
  const fs::path dir =
      fs::temp_directory_path() / ("vx-kill-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "save");

  compiler::CompiledGame game;
  compiler::Diagnostics diagnostics;
  ASSERT_TRUE(
      compiler::compileSingleScript(kGameScript, game, diagnostics, "title_code = KILLTEST\n"))
      << diagnostics.text();
  save::testing::writeCompiledGame(dir, game);
  // Generation 0, written the way the player writes: the game's first LOAD needs it.
  {
    script::VariableTable table = gameVariables();
    table.find(kLabel)->strings[0] = "generation 0";
    table.find(kArray)->integers[0] = 0;
    PlainSaveVariables vars(table);
    WaitingBlocks waiting;
    ASSERT_FALSE(captureVariable(vars, {kArray, true, 0}, waiting.blocks[1]));
    ASSERT_FALSE(captureVariable(vars, {kLabel, false, 0}, waiting.blocks[2]));
    ASSERT_FALSE(captureVariable(vars, {kGeneration, false, 0}, waiting.blocks[3]));
    fs::create_directories(dir / "save");  // the player makes it on demand (SaveFolder.h)
    ASSERT_FALSE(
        writeSaveFile(*platform::createFileReplacer(), dir / "save" / "kill.sd", waiting, {}));
  }
  ASSERT_TRUE(readGeneration(dir / "save" / "kill.sd").consistent);

  auto platform = platform::createHeadlessPlatform();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 30'000);
  const fs::path file = dir / "save" / "kill.sd";
  int64_t last = 0;
  int leftovers = 0;
  for (int k = 0; k < kills; ++k) {
    auto child =
        platform->startProcess(VX_BINARY_DIR "/vxplay", {"--headless", "--game", dir.string()});
    ASSERT_NE(child, nullptr);
    // Kill only once the player is in its saving loop (it has written a newer
    // generation), at a random moment of the next ~30 ms: any point of a save.
    const auto started = std::chrono::steady_clock::now();
    Generation seen = readGeneration(file);
    while (!(seen.consistent && seen.number > last)) {
      ASSERT_TRUE(seen.consistent) << "kill " << k << ": a save file without a whole generation";
      ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
          << "the player never saved";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      seen = readGeneration(file);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    platform::posix::killProcess(*child);
    child->wait();
    const Generation g = readGeneration(file);
    ASSERT_TRUE(g.consistent) << "kill " << k << ": the save file holds no whole generation";
    ASSERT_GE(g.number, seen.number) << "kill " << k << ": an older generation came back";
    last = g.number;
    // A kill during a write leaves its temporary file; the save file is unharmed.
    for (const auto& entry : fs::directory_iterator(dir / "save"))
      if (entry.path().filename() != "kill.sd") {
        ++leftovers;
        fs::remove(entry.path());
      }
  }
  std::cout << "[ kill test ] " << kills
            << " kills; after each the file held one whole generation, "
            << "never an older one (last generation " << last << "); " << leftovers
            << " kills struck during a write\n";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx::save
