// Width conversions of code page 932 text: single-byte characters (ASCII and the
// half-width katakana 0xA1-0xDF) to their double-byte (full-width) forms and back,
// for the characters that exist in both widths.
#pragma once

#include <string>
#include <string_view>

namespace vx::sjis {

// Single-byte characters to full width; a half-width kana followed by its voicing
// mark becomes the one voiced character (ｶﾞ -> ガ, ﾊﾟ -> パ, ｳﾞ -> ヴ).
std::string toFullWidth(std::string_view text);
// Full-width characters to single-byte forms where such a form exists; voiced kana
// become two bytes (ガ -> ｶﾞ). Characters without a half-width form stay as they are.
std::string toHalfWidth(std::string_view text);

}  // namespace vx::sjis
