// The sub-commands of vxtool, callable in-process (tests use this door).
#pragma once

#include <string>
#include <vector>

namespace vx::tool {

// Runs one vxtool command line (arguments without the program name); returns the
// process exit status.
int runTool(const std::vector<std::string>& arguments);

}  // namespace vx::tool
