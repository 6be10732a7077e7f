// Starting programs with posix_spawn and an argument vector (never a shell), and
// reaping the ones nobody waits for. Shared by both backends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform::posix {

class ProcessLauncher {
 public:
  ProcessLauncher();
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // A program without "/" is searched in PATH; arguments exclude the program name.
  std::unique_ptr<ChildProcess> start(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::string& workingDirectory);
  bool spawn(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workingDirectory) {
    return start(program, arguments, workingDirectory) != nullptr;
  }
  // Collects the exit status of ended programs whose handles were dropped, so they
  // do not linger as zombies. Called from the event loop; never blocks.
  void reapFinished();

  struct Orphans;

 private:
  std::shared_ptr<Orphans> orphans_;
};

// Ends a program started by a ProcessLauncher at once, giving it no chance to clean up
// (what a crash or a power cut does to it); wait() then collects it. Tests use this.
void killProcess(ChildProcess& child);

}  // namespace vx::platform::posix
