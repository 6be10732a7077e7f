#include "vxtool/ToolCommands.h"

#include <cstdio>

namespace vx::tool {

int runTool(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: vxtool COMMAND [ARGS...]\n");
    return 2;
  }
  std::fprintf(stderr, "vxtool: unknown command '%s'\n", arguments[0].c_str());
  return 2;
}

}  // namespace vx::tool
