// Questions the system commands ask the desktop: free disk space, administrator
// rights and the program associated with a file (through xdg-mime).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::platform::posix {

std::optional<uint64_t> freeDiskBytes(const std::string& path);
bool isAdministrator();

// Runs a program (argument vector, PATH search, never a shell) and returns what it
// wrote to standard output, at most `maxBytes`; nullopt when it could not start,
// failed, or did not finish within `timeoutMilliseconds` (it is then killed).
std::optional<std::string> programOutput(const std::string& program,
                                         const std::vector<std::string>& arguments, size_t maxBytes,
                                         int timeoutMilliseconds);

// The desktop's default program for the file: its MIME type from "xdg-mime query
// filetype", the default desktop entry from "xdg-mime query default", and that entry's
// program (the first word of its Exec line) when the entry is found in the XDG data
// folders, else the entry's name. Empty when any step finds nothing.
std::string associatedProgram(const std::string& file);

// The program of a desktop entry's text: the first word of its first "Exec=" line in
// the [Desktop Entry] group; empty when there is none (exposed for tests).
std::string programOfDesktopEntry(const std::string& entryText);

}  // namespace vx::platform::posix
