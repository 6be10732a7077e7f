// The message catalogue "vxbin\\vxe.vbn" the compiler writes: every numbered message
// of the player in one language (the texts are declared in messages/MessageTexts.h).
#pragma once

#include "script/format/MessageFile.h"

namespace vx::compiler {

enum class Language { Japanese, English };

// The catalogue for one language (texts in CP932).
script::format::MessageFile messageCatalogue(Language language);

}  // namespace vx::compiler
