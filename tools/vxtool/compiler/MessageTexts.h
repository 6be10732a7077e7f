// The message catalogue "vxbin\\vxe.vbn" the compiler writes: every numbered message
// of the player in one language (the texts are declared in messages/MessageTexts.h).
#pragma once

#include <vector>

#include "messages/MessageCatalogue.h"

namespace vx::compiler {

enum class Language { Japanese, English };

// The catalogue's entries for one language (texts in CP932).
std::vector<CatalogueEntry> messageCatalogue(Language language);

}  // namespace vx::compiler
