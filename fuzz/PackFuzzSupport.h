// Shared set-up of the pack fuzz targets: a resource store (no player) over a scratch
// game directory holding the fuzzer's bytes as its one archive.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "messages/LineMessageSink.h"
#include "resources/DirectoryStore.h"
#include "resources/ResourceStore.h"

namespace vx::fuzz {

struct OpenedPack {
  explicit OpenedPack(const std::filesystem::path& dir) : game(dir, messages) {}
  // The store's messages are expected and dropped.
  LineMessageSink messages{[](std::string_view) {}};
  resources::DirectoryStore game;
};

struct PackScratch {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vx-fuzz-pack";

  PackScratch() { std::filesystem::create_directories(dir); }

  // Writes the archive and opens it; nullptr when the store refused it.
  std::unique_ptr<OpenedPack> open(const uint8_t* data, size_t size) {
    std::ofstream(dir / "fuzz.vpf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto pack = std::make_unique<OpenedPack>(dir);
    if (resources::openPackArchives(pack->game.store) != 0) return nullptr;
    return pack;
  }
};

}  // namespace vx::fuzz
