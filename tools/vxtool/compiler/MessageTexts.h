// The texts of every numbered message the player raises, in Japanese and English,
// written into "vxbin\vxe.vbn". The argument order of each text is the order in
// which the player passes its arguments.
#pragma once

#include <span>

#include "script/format/MessageFile.h"

namespace vx::compiler {

enum class Language { Japanese, English };

struct MessageText {
  int number;
  const char* japanese;  // UTF-8; converted to CP932 when written
  const char* english;
};

std::span<const MessageText> messageTexts();

// The catalogue for one language (texts in CP932).
script::format::MessageFile messageCatalogue(Language language);

}  // namespace vx::compiler
