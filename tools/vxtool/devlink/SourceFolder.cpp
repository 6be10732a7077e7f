/*
 * Walks a game folder recursively and sorts each regular file into one of three places. ".vxs"
 * scripts are read into the compiler sources under their relative name. The file whose relative
 * name equals the sources' configName fills the config text. Every other file is kept as an asset
 * path. The first unreadable source, or a failure to list the folder, stops the walk and leaves a
 * message in `error`.
 */
#include "vxtool/devlink/SourceFolder.h"

#include <fstream>
#include <iterator>

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes. A failed open gives false; after that, only a hard stream error
// (bad) counts as a failed read, not reaching end of file.
bool readText(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Every component is checked, so "art/.cache/x.png" is skipped as well as ".notes".
bool isHidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

}  // namespace

bool readSourceFolder(const fs::path& folder, SourceFolder& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "'" + folder.string() + "' is not a directory";
    return false;
  }
  // The loop stops on the first error from creating or advancing the iterator, and the check after
  // the loop reports it.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    fs::path relative = fs::relative(it->path(), folder);
    if (isHidden(relative)) continue;
    // generic_string uses '/' separators, so a script is named "sub/intro.vxs" on every platform,
    // and the config name is compared in this form too.
    std::string name = relative.generic_string();
    if (relative.extension() == ".vxs") {
      compiler::SourceFile file{name, {}};
      if (!readText(it->path(), file.text)) {
        error = name + ": error: cannot be read";
        return false;
      }
      out.sources.scripts.push_back(std::move(file));
    } else if (name == out.sources.configName) {
      if (!readText(it->path(), out.sources.configText)) {
        error = name + ": error: cannot be read";
        return false;
      }
    } else {
      out.assets.push_back(relative);
    }
  }
  if (ec) {
    error = "cannot list '" + folder.string() + "': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace vx::tool
