// Loading the game's compiled data at start-up, in its fixed order: the message
// catalogue first (so later failures have their texts), then the command table,
// the scripts, the variables and the labels.
#pragma once

namespace vx {

class Engine;

// Loads "vxbin\vxe.vbn" into the message catalogue: 0, or -1 after a fatal message.
int loadMessageCatalogue(Engine& engine);

// The whole sequence: 0, or -1 after a fatal message.
int loadCompiledData(Engine& engine);

}  // namespace vx
