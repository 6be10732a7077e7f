/*
 * Converts clipboard text between UTF-8 and the CP932 text scripts use. Toward scripts, the text
 * is converted first and then walked one CP932 character at a time to drop control bytes and to
 * stop at the byte limit. Toward the clipboard, an exact conversion is tried before a lossy one.
 */
#include "system/ClipboardText.h"

#include "base/ShiftJis.h"

namespace vx::system {

namespace {

size_t utf8Length(std::string_view text, size_t i) {
  const auto b = static_cast<uint8_t>(text[i]);
  // The length comes from the lead byte and is clamped to what remains; a stray continuation byte
  // counts as 1.
  size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return std::min(n, text.size() - i);
}

// Whole-text conversion, else character by character with "?" for what CP932 lacks.
std::string toCp932(std::string_view utf8) {
  if (auto whole = sjis::fromUtf8(utf8)) return *whole;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = utf8Length(utf8, i);
    out += sjis::fromUtf8(utf8.substr(i, n)).value_or("?");
    i += n;
  }
  return out;
}

}  // namespace

std::string clipboardTextForScript(std::string_view utf8) {
  const std::string text = toCp932(utf8);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = sjis::charLength(text, i);
    if (n == 1 && static_cast<uint8_t>(text[i]) < 32) {
      ++i;
      continue;
    }
    if (out.size() + n > kClipboardTextBytes) break;
    out.append(text, i, n);
    i += n;
  }
  return out;
}

std::string clipboardTextFromScript(std::string_view cp932) {
  if (auto utf8 = sjis::toUtf8(cp932)) return *utf8;
  return sjis::toUtf8Lossy(cp932);
}

}  // namespace vx::system
