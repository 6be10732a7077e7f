/*
 * Checks that a text is an http or https address with something after the scheme, and splits
 * Windows-style parameter text into arguments.
 */
#include "system/ShellTargets.h"

namespace vx::system {

namespace {
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool isWebAddress(std::string_view utf8) {
  std::string_view rest;
  if (startsWithFolded(utf8, "https://"))
    rest = utf8.substr(8);
  else if (startsWithFolded(utf8, "http://"))
    rest = utf8.substr(7);
  else
    return false;
  if (rest.empty()) return false;
  for (char c : rest)
    if (static_cast<uint8_t>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

// The quote characters themselves are dropped, but they still count as content, so "" gives an
// empty argument. For example, a "b c" "" "x""y" yields a, b c, an empty argument, and x"y.
std::vector<std::string> splitParameters(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(std::move(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(std::move(current));
  return out;
}

}  // namespace vx::system
