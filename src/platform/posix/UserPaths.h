// The user's folders and the running executable's path on a freedesktop system.
#pragma once

#include <string>
#include <string_view>

namespace vx::platform::posix {

// /proc/self/exe resolved; empty when it cannot be read.
std::string executablePath();
// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share.
std::string appDataDirectory();
// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else
// $HOME/Documents.
std::string documentsDirectory();
// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config.
std::string configDirectory();
// The user's home ($HOME, else the password database); "/" as a last resort.
std::string homeDirectory();

// Reads the documents folder out of the text of a user-dirs.dirs file: a line
// XDG_DOCUMENTS_DIR="$HOME/Documents" (only $HOME may appear, at the start, or an
// absolute path; backslash escapes a character). Empty when absent or malformed.
std::string documentsFromUserDirs(std::string_view fileText, std::string_view home);

}  // namespace vx::platform::posix
