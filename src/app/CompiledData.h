// Loading the game's compiled data at start-up, in its fixed order: the message
// catalogue first (so later failures have their texts), then the command table,
// the scripts, the variables and the labels.
#pragma once

namespace vx {

class Engine;

// The whole sequence; points the system task at its start label. 0, or -1 after a
// fatal message.
int loadCompiledData(Engine& engine);

}  // namespace vx
