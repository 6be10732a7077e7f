// The sub-commands of vxtool, callable in-process (tests use this door).
#pragma once

#include <string>
#include <vector>

namespace vx::tool {

using Arguments = std::vector<std::string>;

// One sub-command: its name, a one-line usage text and the function that runs it
// with the arguments after the name; the function returns the exit status.
struct ToolCommand {
  const char* name;
  const char* usage;
  int (*run)(const Arguments& arguments);
};

// Runs one vxtool command line (arguments without the program name); returns the
// process exit status.
int runTool(const Arguments& arguments);

}  // namespace vx::tool
