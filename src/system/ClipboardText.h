// The clipboard's text as scripts see it: Shift-JIS, at most 1,024 bytes, without
// control bytes, and never half of a double-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx::system {

inline constexpr size_t kClipboardTextBytes = 1024;

// UTF-8 from the clipboard -> the CP932 text a script receives. Characters CP932
// cannot hold become "?"; bytes below 32 (line breaks, tabs) are dropped; a
// double-byte character that would cross the limit is dropped and the text ends there.
std::string clipboardTextForScript(std::string_view utf8);

// A script's CP932 text -> UTF-8 for the clipboard (bytes that are not CP932 become
// U+FFFD).
std::string clipboardTextFromScript(std::string_view cp932);

}  // namespace vx::system
