/*
 * Builds the store from the members declared before it, then gives it the game directory in native
 * and system form.
 */
#include "resources/DirectoryStore.h"

#include "resources/FileLayer.h"

namespace vx::resources {

DirectoryStore::DirectoryStore(const std::filesystem::path& directory, MessageSink& sink)
    : store(process, sink, config) {
  const std::filesystem::path absolute = std::filesystem::absolute(directory).lexically_normal();
  process.gameDirectoryNative = absolute.string();
  process.gameDirectory = systemFormOfDirectory(absolute);
}

}  // namespace vx::resources
