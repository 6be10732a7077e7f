// vxtool reference: docs/commands.md, the authors' command reference, made from the
// command table, the system-variable table and the words in ReferenceNotes.
#pragma once

#include <string>
#include <string_view>

#include "vxtool/ToolCommands.h"

namespace vx::tool::reference {

// The whole page as Markdown.
std::string commandReference();

// The words for one parameter: its own row, its family's row, or the command's
// template for the rest; empty when none applies.
std::string parameterMeaning(std::string_view command, std::string_view parameter);

// vxtool reference [-o FILE]: writes the page to FILE (atomically) or to stdout.
int runReference(const Arguments& arguments);

}  // namespace vx::tool::reference
