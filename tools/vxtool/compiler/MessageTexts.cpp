#include "vxtool/compiler/MessageTexts.h"

#include "base/ShiftJis.h"
#include "messages/MessageTexts.h"

namespace vx::compiler {

std::vector<CatalogueEntry> messageCatalogue(Language language) {
  std::vector<CatalogueEntry> entries;
  for (const auto& m : msg::kMessageTexts) {
    const std::string text = msg::messageText(m, language == Language::English);
    // Every text here is representable; an empty text would only show a blank box.
    entries.push_back({m.number, sjis::fromUtf8(text).value_or("")});
  }
  return entries;
}

}  // namespace vx::compiler
