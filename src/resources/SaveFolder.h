// The save folder is made when something first writes into it: a SAVE to a file and a
// picture that FILE_OP saves there alike. Nothing creates it at start-up, so a game
// that never saves leaves no folder behind.
#pragma once

#include <filesystem>

namespace vx::platform {
class FileReplacer;
}

namespace vx::resources {

class ResourceStore;

// When the native path `target` lies inside the save folder, makes the save folder
// and any missing folder above it. Returns 0 (also when there was nothing to make, or
// the target lies elsewhere) or the error number of the level that could not be made;
// the write that follows then reports its own failure.
int makeSaveFolderFor(ResourceStore& store, platform::FileReplacer& files,
                      const std::filesystem::path& target);

}  // namespace vx::resources
