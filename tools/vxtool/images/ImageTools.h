// vxtool's picture commands: a picture as the player loads it (written as PNG), the
// engine's compressed .vcg pictures, and frame packs.
#pragma once

#include "vxtool/ToolCommands.h"

namespace vx::tool {

int runImage(const Arguments& arguments);      // image IN -o OUT.png
int runVcg(const Arguments& arguments);        // vcg IN -o OUT.vcg [--method 0..3]
int runFramePack(const Arguments& arguments);  // framepack FRAME... -o OUT [options]

}  // namespace vx::tool
