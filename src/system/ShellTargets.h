// What the shell-open commands may hand to the desktop: an http(s) address, or a file
// inside the game folder. Anything else (other schemes such as file: or javascript:,
// paths leading out of the game) is refused, so a script cannot make the desktop run
// or open arbitrary things.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::system {

bool isWebAddress(std::string_view utf8);

// Splits a Windows-style parameter text into arguments: blanks separate, double
// quotes group (a doubled quote inside quotes is one quote).
std::vector<std::string> splitParameters(std::string_view text);

}  // namespace vx::system
