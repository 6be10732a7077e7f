// The main loop: pumps window events and runs one frame at a time, paced to the
// frame rate, until the run flag is cleared.
#pragma once

#include <cstdint>
#include <functional>

namespace vx {

class Engine;

// Observes the loop from outside the engine (the headless runner feeds its input
// script and takes captures here). Both are optional. They count the loop's passes
// (FrameState::loopPass): every frame, and also the passes the pause holds, so input
// scripts and frame limits go on while the game is paused.
struct FrameObserver {
  // Before the events of the coming pass are pumped: its number.
  std::function<void(uint64_t frame)> beforeFrame;
  // After the windows were presented (or the frame skipped drawing, or was held).
  std::function<void(uint64_t frame, bool presented)> afterFrame;
};

// Runs until the run flag is cleared (Part of the process entry).
void runMainLoop(Engine& engine, const FrameObserver& observer = {});

// One pass of the loop: a frame, or while the pause holds the scripts a held pass
// (paced like a frame, but no task runs, no wait counts down and the frame count
// stands). Returns non-zero when the run must end.
int runFrame(Engine& engine, const FrameObserver& observer = {});

// Posts the close request of window 0 as the program (abort set, run ends).
void requestCloseByProgram(Engine& engine);

}  // namespace vx
