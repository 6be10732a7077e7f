// A resource store over one game directory with process values and a configuration
// of its own: for code that reads game data without a player (the author's tool,
// fuzz targets, benchmarks).
#pragma once

#include <filesystem>

#include "base/ProcessState.h"
#include "resources/ResourceStore.h"
#include "resources/Settings.h"

namespace vx::resources {

struct DirectoryStore {
  // `directory` becomes the game directory (made absolute); failures go to `sink`.
  DirectoryStore(const std::filesystem::path& directory, MessageSink& sink);
  DirectoryStore(const DirectoryStore&) = delete;
  DirectoryStore& operator=(const DirectoryStore&) = delete;

  ProcessState process;
  GameConfiguration config;
  ResourceStore store;
};

}  // namespace vx::resources
