// A game's source folder as the compiler sees it: the configuration "game.cfg", every
// ".vxs" script below the folder (hidden folders and files left out) and the other
// files, which are the game's assets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vxtool/compiler/GameCompiler.h"

namespace vx::tool {

struct SourceFolder {
  compiler::GameSources sources;
  std::vector<std::filesystem::path> assets;  // relative to the folder
};

// False with `error` set when the folder cannot be listed or a source read.
bool readSourceFolder(const std::filesystem::path& folder, SourceFolder& out, std::string& error);

}  // namespace vx::tool
