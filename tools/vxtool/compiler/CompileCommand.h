// `vxtool compile SRC_DIR -o OUT [--lang ja|en]` and `vxtool dis GAME [--title CODE]`.
#pragma once

#include "vxtool/ToolCommands.h"

namespace vx::tool {

int runCompile(const Arguments& arguments);
int runDisassemble(const Arguments& arguments);

}  // namespace vx::tool
