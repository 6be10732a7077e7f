// The main loop: pumps window events and runs one frame at a time, paced to the
// frame rate, until the run flag is cleared.
#pragma once

#include <cstdint>
#include <functional>

namespace vx {

class Engine;

// Observes the loop from outside the engine (the headless runner feeds its input
// script and takes captures here). Both are optional.
struct FrameObserver {
  // Before the events of the coming frame are pumped: its frame number.
  std::function<void(uint64_t frame)> beforeFrame;
  // After the windows were presented (or the frame skipped drawing).
  std::function<void(uint64_t frame, bool presented)> afterFrame;
};

// Runs until the run flag is cleared (Part of the process entry).
void runMainLoop(Engine& engine, const FrameObserver& observer = {});

// One frame; returns non-zero when the run must end.
int runFrame(Engine& engine, const FrameObserver& observer = {});

// While the game is paused, a task waits at its instruction and retries it next
// frame; the loop itself keeps pumping events and presenting, so the window stays
// responsive and headless runs (input scripts, frame limits) keep going.
void installPauseWait(Engine& engine);

// Posts the close request of window 0 as the program (abort set, run ends).
void requestCloseByProgram(Engine& engine);

}  // namespace vx
