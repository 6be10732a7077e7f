// Shared set-up of the pack fuzz targets: an engine over a scratch game directory
// holding the fuzzer's bytes as its one archive.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Engine.h"
#include "resources/FileLayer.h"
#include "resources/ResourceStore.h"
#include "platform/Platform.h"

namespace vx::fuzz {

struct PackScratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "vx-fuzz-pack";
  std::unique_ptr<platform::Platform> platform;

  PackScratch() { std::filesystem::create_directories(dir); }

  // Writes the archive and opens it; nullptr when the engine refused it. The engine of
  // the previous input must be gone: a fresh platform keeps the box records small.
  std::unique_ptr<Engine> open(const uint8_t* data, size_t size) {
    std::ofstream(dir / "fuzz.vpf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platform = platform::createHeadlessPlatform(options);
    auto engine = std::make_unique<Engine>(*platform);
    engine->process.gameDirectoryNative = dir.string();
    engine->process.gameDirectory = resources::systemFormOfDirectory(dir);
    if (resources::openPackArchives(*engine) != 0) return nullptr;
    return engine;
  }
};

}  // namespace vx::fuzz
