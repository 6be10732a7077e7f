// Shared set-up of the pack fuzz targets: an engine over a scratch game directory
// holding the fuzzer's bytes as its one archive.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Engine.h"
#include "resources/FileLayer.h"
#include "resources/ResourceStore.h"
#include "../tests/support/FakePlatform.h"

namespace vx::fuzz {

struct PackScratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "vx-fuzz-pack";
  test::FakePlatform platform;

  PackScratch() { std::filesystem::create_directories(dir); }

  // Writes the archive and opens it; nullptr when the engine refused it.
  std::unique_ptr<Engine> open(const uint8_t* data, size_t size) {
    std::ofstream(dir / "fuzz.vpf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform.boxes.clear();
    platform.errorDialogs.clear();
    auto engine = std::make_unique<Engine>(platform);
    engine->process.gameDirectoryNative = dir.string();
    engine->process.gameDirectory = resources::systemFormOfDirectory(dir);
    if (resources::openPackArchives(*engine) != 0) return nullptr;
    return engine;
  }
};

}  // namespace vx::fuzz
