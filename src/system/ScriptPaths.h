// File names handed over by scripts, and where the system commands may touch the disk.
// Scripts write Windows paths in Shift-JIS; "/" becomes "\" (never inside a double-byte
// character) and the file layer maps the result onto the real, case-sensitive disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx::system {

// "/" -> "\" outside double-byte characters; with `lower`, ASCII letters lowered too.
std::string scriptPathText(std::string_view cp932, bool lower);

// The folders the file commands may write into, copy from or delete in. Scripts of a
// game write their own files; a path that leads anywhere else (through "..", an
// absolute path or a symbolic link) is refused unless the game's configuration opens
// the whole disk.
class PathGuard {
 public:
  PathGuard(std::vector<std::filesystem::path> allowedFolders, bool unrestricted);
  // True when `native` (existing or not) lies inside one of the folders.
  bool allows(const std::filesystem::path& native) const;

 private:
  std::vector<std::filesystem::path> folders_;  // resolved
  bool unrestricted_;
};

}  // namespace vx::system
