// vxtool setting: writes a value into a game's settings store (what REG_READ reads).
#pragma once

#include "vxtool/ToolCommands.h"

namespace vx::tool {

int runSetting(const Arguments& arguments);

}  // namespace vx::tool
