/*
 * Formats each diagnostic as "file:line:column: error: message", one per line; an empty list gives
 * an empty string.
 */
#include "vxtool/compiler/Diagnostics.h"

namespace vx::compiler {

std::string Diagnostic::format() const {
  return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
         ": error: " + message;
}

std::string Diagnostics::text() const {
  std::string out;
  for (const auto& d : list_) out += d.format() + "\n";
  return out;
}

}  // namespace vx::compiler
