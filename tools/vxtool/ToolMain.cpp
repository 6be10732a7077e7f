// vxtool: the author's tool.
#include "vxtool/ToolCommands.h"

int main(int argc, char** argv) {
  return vx::tool::runTool(std::vector<std::string>(argv + 1, argv + argc));
}
