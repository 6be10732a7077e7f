// Building the combined pack index: 100 archives of 2000 entries (the limits of
// 200 000 entries and 100 archives), from files on disk, as start-up does it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "resources/FileLayer.h"
#include "resources/PackWriter.h"
#include "resources/ResourceStore.h"

namespace {

namespace fs = std::filesystem;

// Writes archives named data0.vpf, data1.vpf, and so on, into a new temp folder, with perArchive
// entries each; the folder is deleted when the fixture goes away.
struct GameFixture {
  fs::path dir;
  GameFixture(int archives, int perArchive) {
    // A random suffix gives each fixture its own folder.
    dir = fs::temp_directory_path() / ("vx-bench-index-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    for (int a = 0; a < archives; ++a) {
      std::vector<vx::resources::PackSourceEntry> entries;
      for (int e = 0; e < perArchive; ++e)
        entries.push_back({"cg\\set" + std::to_string(a) + "\\image" + std::to_string(e) + ".png",
                           {uint8_t(e), uint8_t(a)},
                           std::nullopt});
      vx::resources::PackWriteOptions options;
      options.compress = false;
      options.repairRecords = false;
      vx::resources::writePackArchiveFile(dir / ("data" + std::to_string(a) + ".vpf"), entries,
                                          options);
    }
  }
  ~GameFixture() { fs::remove_all(dir); }
};

std::unique_ptr<vx::platform::Platform> quietPlatform() {
  vx::platform::HeadlessOptions options;
  // Log messages are dropped.
  options.boxLog = [](std::string_view) {};
  return vx::platform::createHeadlessPlatform(options);
}

void BM_OpenPackArchives(benchmark::State& state) {
  const int archives = 100;
  // The argument is the total entry count; 20000 gives 200 entries in each of the 100 archives.
  const int perArchive = static_cast<int>(state.range(0)) / archives;
  GameFixture game(archives, perArchive);
  auto platform = quietPlatform();
  for (auto _ : state) {
    // A fresh engine on every iteration, so each open builds the index from nothing; engine
    // construction is timed too.
    vx::Engine engine(*platform);
    engine.process.gameDirectoryNative = game.dir.string();
    engine.process.gameDirectory = vx::resources::systemFormOfDirectory(game.dir);
    if (vx::resources::openPackArchives(engine.resources) != 0) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(engine.resources.packs.entries().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenPackArchives)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_PackLookup(benchmark::State& state) {
  GameFixture game(100, 2000);
  auto platform = quietPlatform();
  vx::Engine engine(*platform);
  engine.process.gameDirectoryNative = game.dir.string();
  engine.process.gameDirectory = vx::resources::systemFormOfDirectory(game.dir);
  // Opened once before timing; only lookups are measured.
  vx::resources::openPackArchives(engine.resources);
  int i = 0;
  for (auto _ : state) {
    vx::resources::LookupRecord record;
    // Because 100 divides 2000, i % 100 follows from i % 2000, so only 2000 distinct names occur,
    // e.g. i = 2345 gives set45\image345. Building the name is inside the timed loop.
    std::string name =
        "cg\\set" + std::to_string(i % 100) + "\\image" + std::to_string(i % 2000) + ".png";
    benchmark::DoNotOptimize(vx::resources::locateResource(engine.resources, name, record));
    ++i;
  }
}
BENCHMARK(BM_PackLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
