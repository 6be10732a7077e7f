/*
 * Disk helpers for the file commands, each answering only true or false. Folder creation and file
 * writes go through the FileReplacer, whose nonzero result counts as failure. Deletion and folder
 * removal call std::filesystem directly. A folder found where a file target is expected is refused
 * before anything is written or removed.
 */
#include "system/FileOperations.h"

#include <span>
#include <vector>

#include "resources/FileLayer.h"

namespace vx::system {

namespace fs = std::filesystem;

// Builds the path one component at a time and creates each level that is not yet a folder. For
// example, "a/b/../c" normalises to "a/c", so "a" and then "a/c" are made. The first level the
// replacer fails to create ends the walk with false. An empty path is false.
bool makeDirectories(const fs::path& folder, platform::FileReplacer& replacer) {
  if (folder.empty()) return false;
  fs::path level;
  for (const fs::path& part : folder.lexically_normal()) {
    // A trailing separator gives an empty last component, which must not be appended.
    if (part.empty()) continue;
    level /= part;
    std::error_code error;
    // With an error code this does not throw; an error counts as "not a folder", so creation is
    // tried.
    if (fs::is_directory(level, error)) continue;
    if (replacer.createDirectory(level) != 0) return false;
  }
  return true;
}

bool copyFile(const fs::path& from, const fs::path& to, platform::FileReplacer& replacer) {
  resources::FileReader reader;
  if (!reader.open(from)) return false;
  std::vector<uint8_t> bytes;
  // The whole source is read in one call; a failed read ends the copy before the target is
  // touched.
  if (!reader.readAt(0, bytes, static_cast<size_t>(reader.size()))) return false;
  std::error_code error;
  // A folder at `to` is refused rather than handed to the replacer.
  if (fs::is_directory(to, error)) return false;
  return replacer.replace(to, bytes) == 0;
}

bool writeFile(const fs::path& to, std::string_view bytes, platform::FileReplacer& replacer) {
  std::error_code error;
  if (to.empty() || fs::is_directory(to, error)) return false;
  // Views the characters as bytes without copying, because the replacer takes a byte span.
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return replacer.replace(to, view) == 0;
}

bool deleteFile(const fs::path& file) {
  std::error_code error;
  // symlink_status looks at a link itself, so a link to a folder is removed as a link rather than
  // refused.
  auto status = fs::symlink_status(file, error);
  if (error || fs::is_directory(status)) return false;
  // remove answers false when nothing was there; that and any error both count as failure.
  return fs::remove(file, error) && !error;
}

bool removeEmptyDirectory(const fs::path& folder) {
  std::error_code error;
  // A symbolic link to a folder does not count as a folder here, so it is never removed by this
  // function.
  if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
  // remove() takes a folder only when it is empty.
  return fs::remove(folder, error) && !error;
}

}  // namespace vx::system
