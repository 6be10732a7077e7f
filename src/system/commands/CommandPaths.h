// How the system commands turn a script's file name into a place on the disk, and the
// folder rule they apply before writing, copying, deleting or opening.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/SystemServices.h"

namespace vx {
class Engine;
}

namespace vx::system_commands {

// The script's CP932 path ("/" -> "\", lowered when asked) mapped onto the disk from
// the current directory; empty when it cannot be mapped.
std::filesystem::path diskPath(Engine& e, std::string_view cp932, bool lower);

// True when the file commands may touch `native`: inside the game folder, the save
// folder or the game's configuration folder. A refused path is noted in the debug log
// in debug mode.
bool mayTouch(Engine& e, const std::filesystem::path& native);

// True when `native` lies inside the game folder (what the shell may open).
bool insideGameFolder(Engine& e, const std::filesystem::path& native);

// The desktop services of the engine's platform (nullptr for a platform without them).
platform::SystemServices* services(Engine& e);

// The game's settings store file; empty when there is no configuration folder.
std::filesystem::path settingsFile(Engine& e);

}  // namespace vx::system_commands
