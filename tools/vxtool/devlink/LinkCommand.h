// `vxtool link CONTROL_BLOCK`: the compiler's side of the player's development mode.
// The player starts it with the name of a control block it made; the tool compiles
// the game folder named in the block and hands the compiled files (or, when the
// scripts have errors, the error lines) back through the data block.
#pragma once

#include "vxtool/ToolCommands.h"

namespace vx::tool {

int runLink(const Arguments& arguments);

}  // namespace vx::tool
