#include "resources/SaveFolder.h"

#include <system_error>
#include <vector>

#include "base/ProcessState.h"
#include "platform/FileReplacer.h"
#include "resources/ResourceStore.h"

namespace vx::resources {

namespace fs = std::filesystem;

namespace {

// Whether `path` is `folder` or lies below it (both already normalised).
bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the empty last element of a path ending in a separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

int makeSaveFolderFor(ResourceStore& store, platform::FileReplacer& files, const fs::path& target) {
  const fs::path folder = toNativePath(store, store.process.saveDirectory).lexically_normal();
  if (folder.empty() || target.empty()) return 0;
  if (!inside(target.parent_path().lexically_normal(), folder)) return 0;
  // The missing levels, innermost first, then made outermost first.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path level = folder; !level.empty() && !fs::is_directory(level, ec);
       level = level.parent_path()) {
    missing.push_back(level);
    if (level == level.parent_path()) break;
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level)
    if (int error = files.createDirectory(*level); error != 0) return error;
  return 0;
}

}  // namespace vx::resources
