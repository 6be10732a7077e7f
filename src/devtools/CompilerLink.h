// The player's side of the compiler link: starts the compiler with the name of a
// fresh control block, waits for its answer, hands it a data block of the announced
// size and takes the compiled files out of it once the compiler has ended.
//
// The exchange is strictly sequential (player fills the control block → compiler
// compiles and sets "ready" → player makes the data block and sets "data block ready"
// → compiler fills it and ends → player copies) and both sides poll every 10 ms, as
// the control block is their only meeting point. It blocks the calling thread for
// the whole compile; start-up calls it on the main thread, the live reload on a
// thread of its own. Nothing here reports: the caller turns the outcome into the
// boxes and messages the user sees.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messages/Failure.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"

namespace vx::devtools {

enum class LinkOutcome : uint8_t {
  Compiled,            // files and dataDirectory are set
  CompilerMissing,     // the compiler program is not there (message 100000)
  NoExchange,          // a shared block could not be made
  CouldNotStart,       // the compiler program did not start
  EndedWithoutAnswer,  // the compiler ended before it answered (exitStatus)
  NotCompiled,         // the scripts have errors (diagnostics)
  Damaged              // the handed-over block does not add up (failure)
};

struct CompilerLinkResult {
  LinkOutcome outcome = LinkOutcome::NoExchange;
  std::vector<resources::NamedBytes> files;
  std::string dataDirectory;  // native path
  std::string diagnostics;    // the compiler's messages, "file:line:col: error: ..." lines
  int exitStatus = 0;
  Failure failure;
};

// Starts a program with an argument vector (posix_spawn underneath).
using ProcessStarter = std::function<std::unique_ptr<platform::ChildProcess>(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::string& workingDirectory)>;

struct CompilerLinkRequest {
  std::string compiler;       // the compiler program (native path)
  std::string gameDirectory;  // native path of the folder with the sources
};

// The compiler is started as `COMPILER link CONTROL_BLOCK_NAME` in the game directory.
CompilerLinkResult runCompilerLink(const CompilerLinkRequest& request, const ProcessStarter& start);

}  // namespace vx::devtools
