// Development mode: a game folder that holds its sources and no compiled data (or a
// start with --dev) is compiled by the compiler link at start-up, and the compiled
// files live in the resource store's in-memory table. The error dialog's Edit button
// opens the failing script at its line.
#pragma once

#include <string>

#include "messages/MessageReporter.h"

namespace vx {

class Engine;

struct DevelopmentOptions {
  bool forced = false;   // --dev
  std::string compiler;  // --compiler FILE; empty: "vxtool" beside the player
};

struct DevelopmentMode {
  DevelopmentOptions options;
  bool active = false;
};

// Start-up's data-directory step: in release mode, or when the folder has compiled
// data and no --dev, the data directory is the game directory. Otherwise runs the
// compiler link; false when start-up must stop (its box or message has been shown).
bool setUpDataDirectory(Engine& engine);

// The Edit button: opens the reported script (relative to the game directory) at its
// line in the author's editor. False when no editor is known or it did not start.
bool openFailingScript(Engine& engine, const ScriptLocation& where);

}  // namespace vx
