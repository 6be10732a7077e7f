/*
 * Turns script path text into backslash form and decides whether a native path lies within allowed
 * folders. PathGuard resolves its folders once, when it is built, and each queried path when it is
 * asked. It then compares the two component by component, so "..", absolute paths and symbolic
 * links are judged after resolution. A folder that cannot be resolved is dropped from the list.
 */
#include "system/ScriptPaths.h"

#include <algorithm>

#include "base/ShiftJis.h"

namespace vx::system {

namespace fs = std::filesystem;

namespace {

// Symbolic links and ".." resolved as far as the path exists; the rest kept lexically.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // Any failure gives an empty path, which the constructor drops and allows() refuses.
  if (error) return {};
  fs::path real = fs::weakly_canonical(absolute, error);
  return error ? fs::path() : real.lexically_normal();
}

// Compares whole components, so "/games/ab" is not inside "/games/a" even though it starts with
// the same text.
bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin(), f = folder.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the empty last element of "dir/"
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

std::string scriptPathText(std::string_view cp932, bool lower) {
  std::string text(cp932);
  sjis::toBackslashes(text);
  if (lower) sjis::lowerAscii(text);
  return text;
}

PathGuard::PathGuard(std::vector<fs::path> allowedFolders, bool unrestricted)
    : unrestricted_(unrestricted) {
  // Empty entries are skipped, so they cannot widen the allowed area.
  for (const fs::path& folder : allowedFolders) {
    if (folder.empty()) continue;
    fs::path real = resolved(folder);
    if (!real.empty()) folders_.push_back(real);
  }
}

bool PathGuard::allows(const fs::path& native) const {
  if (unrestricted_) return true;
  if (native.empty()) return false;
  fs::path real = resolved(native);
  if (real.empty()) return false;
  return std::any_of(folders_.begin(), folders_.end(),
                     [&](const fs::path& folder) { return inside(real, folder); });
}

}  // namespace vx::system
