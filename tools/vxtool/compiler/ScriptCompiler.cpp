/*
 * Splits source text into lines, skipping a UTF-8 byte-order mark and dropping each line's
 * trailing CR.
 */
#include "vxtool/compiler/ScriptCompiler.h"

namespace vx::compiler {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The <= keeps a trailing empty line: "a\n" yields "a" and "", and empty text yields one empty
  // line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace vx::compiler
