#include "resources/DataKind.h"

namespace vx::resources {

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  auto tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = tail[i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

DataKind kindFromName(std::string_view name) {
  for (const auto& row : kKindExtensions)
    if (endsWithIgnoreCase(name, row.extension)) return row.kind;
  return DataKind::Other;
}

}  // namespace vx::resources
