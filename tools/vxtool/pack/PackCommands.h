// vxtool's pack archive commands: pack, list, unpack, find, cat, bundle.
#pragma once

#include "vxtool/ToolCommands.h"

namespace vx::tool {

int runPack(const Arguments& arguments);
int runList(const Arguments& arguments);
int runUnpack(const Arguments& arguments);
int runFind(const Arguments& arguments);
int runCat(const Arguments& arguments);
int runBundle(const Arguments& arguments);

}  // namespace vx::tool
