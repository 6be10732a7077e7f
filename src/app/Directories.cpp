/*
 * Picks the game directory at start-up. An explicit option is made absolute and normalised.
 * Without one, the current directory is used if it looks like a game, then games/demo beside the
 * executable, and finally the current directory anyway.
 */
#include "app/Directories.h"

#include <filesystem>
#include <system_error>

#include "base/ShiftJis.h"

namespace vx {

namespace fs = std::filesystem;

bool looksLikeGameDirectory(const std::string& nativeDirectory) {
  std::error_code ec;
  if (fs::is_directory(fs::path(nativeDirectory) / "vxbin", ec)) return true;
  // Iteration stops at the first error. A folder counts as a game when it has a vxbin folder or a
  // regular file with a .vpf extension in any letter case.
  for (fs::directory_iterator it(nativeDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    if (ext.size() == 4 && sjis::equalsIgnoreCase(ext, ".vpf") && it->is_regular_file(ec))
      return true;
  }
  return false;
}

std::string resolveGameDirectory(const std::string& option, const std::string& executablePath) {
  std::error_code ec;
  if (!option.empty()) return fs::absolute(option, ec).lexically_normal().string();
  fs::path current = fs::current_path(ec);
  if (!ec && looksLikeGameDirectory(current.string())) return current.string();
  fs::path demo = fs::path(executablePath).parent_path() / "games" / "demo";
  if (fs::is_directory(demo, ec)) return demo.lexically_normal().string();
  return current.string();
}

}  // namespace vx
