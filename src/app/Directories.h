// Working out which game the player plays.
#pragma once

#include <string>

namespace vx {

// True when the directory holds a game: a "vxbin" folder or a ".vpf" archive.
bool looksLikeGameDirectory(const std::string& nativeDirectory);

// The game to play: the --game option, else the current directory when it holds a
// game, else the demo bundled beside the player (games/demo next to the
// executable), else the current directory. Returns an absolute native path.
std::string resolveGameDirectory(const std::string& option, const std::string& executablePath);

}  // namespace vx
