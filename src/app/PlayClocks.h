// The one owner of the pause state, and the four play-time clocks that scripts read.
// A pause (the window went inactive, or the script suspended the game) credits its
// duration to every running clock, so play time does not count time the player was
// away; unless the game runs in the background it also holds the scripts, and the
// main loop then holds whole frames (holdsScripts).
//
// Contract: used by the thread that runs the frames and by the main thread in its
// turn at the window events (caption presses), never at the same time (the frame
// handoff keeps them apart), so there is no lock. The sound thread gets a copy of
// what it needs with each frame's sound tick.
#pragma once

#include <array>
#include <cstdint>

#include "base/FrameClock.h"

namespace vx {

class PlayClocks {
 public:
  static constexpr int kClockCount = 4;

  explicit PlayClocks(FrameClock& clock);

  // Sets every clock's base to now (end of start-up).
  void reset();

  // Recomputes the inactive pause from the main window's state (once per frame).
  void updatePauseState(bool mainWindowActive);
  void beginPause();
  void endPause();
  void suspend();
  void resume();

  void stopClock(int k);
  void startClock(int k);
  // Milliseconds of play time on clock k.
  uint32_t readClock(int k);

  bool paused() const { return inactivePause_ || suspended_; }
  bool inactivePause() const { return inactivePause_; }
  bool suspended() const { return suspended_; }
  // Paused and not running in the background: no script runs, no frame is counted
  // and no wait counts down until the pause ends.
  bool holdsScripts() const;

  // 1 keeps the game running while its window is inactive.
  void setRunInBackground(bool on);
  bool runInBackground() const { return runInBackground_; }
  // While this switch is on, holding the left button on the caption (or on a point
  // that moves the window) pauses the game until the button is released or the
  // move ends.
  void setCaptionDragPause(bool on);
  bool captionDragPause() const { return captionDragPause_; }
  // The left button went down on the caption / came up again (or the move it
  // started ended). Frames keep running while a window is moved here, so a held
  // caption's pause stands until the release whatever the focus does.
  void captionPressed();
  void captionReleased();

 private:
  struct Clock {
    uint32_t base = 0;
    bool running = true;
    uint32_t stopTime = 0;
  };
  void credit(uint32_t duration);

  FrameClock& clock_;
  std::array<Clock, kClockCount> clocks_{};
  bool runInBackground_ = true;
  bool captionDragPause_ = false;
  bool captionHeld_ = false;
  bool inactivePause_ = false;
  uint32_t inactivePauseStart_ = 0;
  bool suspended_ = false;
  uint32_t suspendStart_ = 0;
};

}  // namespace vx
