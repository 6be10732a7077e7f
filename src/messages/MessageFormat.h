// printf-style formatting of message templates with typed arguments. Templates
// come from data files (the message catalogue), so the conversions are matched
// against the arguments actually given instead of trusting the template: a %s with
// no text argument prints nothing rather than reading a stray pointer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vx {

using MessageArg = std::variant<int64_t, std::string>;

// Supports %d %i %u %x %X %c %s %% with flags (-, 0, +, space, #), width and
// precision (digits or *). Integers given for %s print as decimal; texts given for
// numeric conversions print as text. Missing arguments print as nothing (or 0 for
// numeric conversions). The result is cut to maxBytes - 1 bytes, never inside a
// double-byte character.
std::string formatMessage(std::string_view format, std::span<const MessageArg> args,
                          size_t maxBytes = 1024);

}  // namespace vx
