// Shift-JIS (code page 932) text helpers. Texts inside the engine are CP932 bytes;
// these helpers know which bytes start a double-byte character so that ASCII-only
// edits never touch the second byte of such a character (which may equal '\\' or a
// letter), and convert to UTF-8 at the edge of the system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::sjis {

// True for bytes that start a double-byte character in code page 932.
constexpr bool isLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isLeadByte(char c) {
  return isLeadByte(static_cast<uint8_t>(c));
}

// Byte length of the character that starts at text[i] (1 or 2; 1 for a lead byte
// that ends the text).
size_t charLength(std::string_view text, size_t i);

// Lowers ASCII A-Z only, stepping over double-byte characters.
void lowerAscii(std::string& text);
std::string lowerAsciiCopy(std::string_view text);
// Raises ASCII a-z only, stepping over double-byte characters.
void upperAscii(std::string& text);

// Case-insensitive (ASCII only) equality that compares double-byte characters exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// "/" -> "\" and "\" -> "/" outside double-byte characters.
void toBackslashes(std::string& text);
void toSlashes(std::string& text);

// Conversions through iconv; nullopt when the input holds a character the target
// cannot represent (or is not valid in the source encoding).
std::optional<std::string> toUtf8(std::string_view cp932);
std::optional<std::string> fromUtf8(std::string_view utf8);
// For display only: unconvertible bytes become U+FFFD instead of failing.
std::string toUtf8Lossy(std::string_view cp932);

}  // namespace vx::sjis
