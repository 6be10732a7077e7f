#include "vxtool/compiler/MessageTexts.h"

#include "base/ShiftJis.h"
#include "messages/MessageTexts.h"

namespace vx::compiler {

script::format::MessageFile messageCatalogue(Language language) {
  script::format::MessageFile file;
  for (const auto& m : msg::kMessageTexts) {
    const std::string text = msg::messageText(m, language == Language::English);
    // Every text here is representable; an empty text would only show a blank box.
    file.entries.push_back({m.number, sjis::fromUtf8(text).value_or("")});
  }
  return file;
}

}  // namespace vx::compiler
