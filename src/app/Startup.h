// Start-up and shutdown of the player, in their fixed order. Every start-up step
// either succeeds or stops start-up; shutdown copes with a partly started engine.
#pragma once

#include <memory>
#include <string>

namespace vx {

class Engine;
struct PlayerOptions;

namespace platform {
class InstanceLock;
}

// The single-instance locks held across start-up (see runPlayer); headless runs take
// none.
struct InstanceLocks {
  std::string keyA;  // executable path with "\" -> ":"
  std::string keyB;  // game directory with "\" -> ":"
  std::unique_ptr<platform::InstanceLock> lockA;
  std::unique_ptr<platform::InstanceLock> lockB;
  // Set when another copy holds the game's lock: why this start was refused.
  std::string refusal;
};

enum class StartupResult : int { Run = 0, DataNotLoaded = 1, Stop = -1 };

// Works out the process-wide paths and the argument table (entry step 2 and
// initialisation step 1).
void setUpProcess(Engine& engine, const PlayerOptions& options);

StartupResult initialise(Engine& engine, InstanceLocks& locks);
void shutdown(Engine& engine);

// The whole process entry: locks, start-up, main loop, shutdown, restart.
// Returns the exit status; a start refused by another copy prints one line naming
// the reason and returns 3.
// The observer sees every frame (the headless runner uses it).
int runPlayer(Engine& engine, const PlayerOptions& options, const struct FrameObserver& observer);

}  // namespace vx
