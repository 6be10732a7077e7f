// Opening a file or web address "through the shell" on a freedesktop system: an http(s)
// address or a document goes to xdg-open, a program inside the game folder is started
// with the parameters as its argument vector. Never through a shell command line.
#pragma once

#include <string_view>

namespace vx {
class Engine;
}

namespace vx::system_commands {

// `target` and `parameters` are the script's CP932 texts (`target` as the script gave
// it, before any lower-casing: an address keeps its case). With `wait` the player
// waits for the started program, keeping its windows painted and its events handled
// (no frame runs meanwhile). False when the target was refused or could not start.
bool openThroughShell(Engine& e, std::string_view target, std::string_view parameters, bool wait);

}  // namespace vx::system_commands
