// The project's configuration file ("game.cfg"): "key = value" lines that become the
// compiled configuration, the title code and the script order.
#pragma once

#include <string>
#include <vector>

#include "script/format/ConfigFile.h"
#include "vxtool/compiler/Diagnostics.h"

namespace vx::compiler {

struct GameConfig {
  script::format::GameConfigFile compiled;
  std::string titleCode = "VXGAME";
  std::vector<std::string> scripts;  // explicit order, empty = every script by name
  int32_t headerValue = 0;           // integer system variable 124
};

GameConfig parseGameConfig(const std::string& name, const std::string& text,
                           Diagnostics& diagnostics);

}  // namespace vx::compiler
