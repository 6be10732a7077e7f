/*
 * Compares byte by byte, folding only A–Z, so every non-ASCII byte of a multibyte character must
 * match exactly.
 */
#include "base/AsciiCase.h"

namespace vx {

namespace {
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i)
    if (lowerAscii(tail[i]) != lowerAscii(suffix[i])) return false;
  return true;
}

}  // namespace vx
