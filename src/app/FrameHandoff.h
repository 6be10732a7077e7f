// Turn-taking between the frame thread and the main thread in frame-thread mode.
//
// The frame thread runs the frames; the main thread handles window events. They
// never work at the same time: once per frame, at the end of its pacing wait, the
// frame thread offers the main thread a turn and waits until the main thread has
// handled the events that arrived; the main thread does nothing outside its turns.
// Every hand-over goes through one mutex, so whatever one side wrote is seen by the
// other, and the events reach the frames in the same order and at the same frame
// as when both run on the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vx {

class FrameHandoff {
 public:
  // Frame thread: offers the main thread a turn and waits until it is over. Returns
  // at once once the loop has stopped. The first turn (before the first frame) is
  // already offered when the handoff is made.
  void takeTurns();
  // Frame thread, before its first frame: waits for the first turn to be over.
  void awaitFirstTurn();

  // Main thread: waits for its turn; false when no turn will come (the frame thread
  // has ended).
  bool awaitTurn();
  // Main thread: the turn is over; the frame thread goes on.
  void endTurn();

  // The frame thread has ended.
  void frameThreadEnded();
  // The main loop has ended: the frame thread no longer waits for turns.
  void stop();
  bool stopped();

 private:
  void awaitDone(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t offered_ = 1;  // turns offered to the main thread
  uint64_t done_ = 0;     // turns the main thread has finished
  bool ended_ = false;
  bool stopped_ = false;
};

}  // namespace vx
