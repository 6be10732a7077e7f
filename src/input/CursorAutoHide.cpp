/*
 * Runs the hide timer once per frame: with auto-hide on, the timer starts at the first frame
 * without one, hides the cursor after the timeout, and enabled activity shows it again.
 */
#include "input/CursorAutoHide.h"

namespace vx::input {

bool CursorAutoHide::update(uint32_t frameTime, const Activity& a) {
  if (on_ && !timerRunning_) {
    timerRunning_ = true;
    timerStart_ = frameTime;
  }
  // The timer's end is compared in the clock's own 32-bit arithmetic.
  if (timerRunning_ && uint32_t(timerStart_ + timeout_) < frameTime && visible_) visible_ = false;
  bool bringsBack = a.outsideMargin || a.menuBarShown || (showOnMove && a.moved) ||
                    (showOnButton && a.button) || (showOnWheel && a.wheel);
  // With auto-hide off, activity leaves the visibility that setMode fixed.
  if (on_ && bringsBack) {
    timerRunning_ = false;
    visible_ = true;
  }
  return visible_;
}

void CursorAutoHide::setMode(AutoHideMode mode) {
  on_ = mode == AutoHideMode::On;
  timerRunning_ = false;
  visible_ = mode != AutoHideMode::OffHidden;
}

}  // namespace vx::input
