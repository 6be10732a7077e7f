/*
 * Keeps four play-time clocks, each as a base subtracted from the frame clock. A pause records its
 * start, and when it ends credit() adds its length to each running clock's base. A stopped clock
 * freezes at stopTime and folds the stopped span into its base when it starts again.
 */
#include "app/PlayClocks.h"

namespace vx {

PlayClocks::PlayClocks(FrameClock& clock) : clock_(clock) {}

void PlayClocks::reset() {
  uint32_t now = clock_.now();
  // Each clock reads 0 right after this and runs.
  for (auto& c : clocks_) c = Clock{now, true, 0};
}

void PlayClocks::credit(uint32_t duration) {
  for (auto& c : clocks_)
    if (c.running) c.base += duration;
}

void PlayClocks::updatePauseState(bool mainWindowActive) {
  // While the caption is held, its pause stands whatever the focus does; only captionReleased ends
  // it.
  if (captionHeld_) return;
  if (runInBackground_) {
    // Running in the background never pauses, so there is nothing to credit.
    inactivePause_ = false;
    return;
  }
  if (!mainWindowActive && !inactivePause_)
    beginPause();
  else if (mainWindowActive && inactivePause_)
    endPause();
}

void PlayClocks::beginPause() {
  inactivePause_ = true;
  inactivePauseStart_ = clock_.now();
}

void PlayClocks::endPause() {
  if (!inactivePause_) return;
  inactivePause_ = false;
  // Example: a clock with base 1000 reads 4000 at now 5000; a 2000 ms pause moves its base to
  // 3000, so at now 7000 it still reads 4000.
  credit(clock_.now() - inactivePauseStart_);
}

void PlayClocks::suspend() {
  suspended_ = true;
  suspendStart_ = clock_.now();
}

void PlayClocks::resume() {
  if (!suspended_) return;
  suspended_ = false;
  credit(clock_.now() - suspendStart_);
}

void PlayClocks::stopClock(int k) {
  if (k < 0 || k >= kClockCount || !clocks_[k].running) return;
  clocks_[k].running = false;
  clocks_[k].stopTime = clock_.now();
}

void PlayClocks::startClock(int k) {
  if (k < 0 || k >= kClockCount || clocks_[k].running) return;
  clocks_[k].running = true;
  clocks_[k].base += clock_.now() - clocks_[k].stopTime;
  clocks_[k].stopTime = 0;
}

uint32_t PlayClocks::readClock(int k) {
  if (k < 0 || k >= kClockCount) return 0;
  const Clock& c = clocks_[k];
  // A stopped clock reads its frozen value; the uint32_t subtraction gives the right span even
  // across a wrap of the frame clock.
  return (c.running ? clock_.now() : c.stopTime) - c.base;
}

bool PlayClocks::holdsScripts() const {
  return paused() && !runInBackground_;
}

void PlayClocks::setRunInBackground(bool on) {
  runInBackground_ = on;
}

void PlayClocks::setCaptionDragPause(bool on) {
  captionDragPause_ = on;
}

void PlayClocks::captionPressed() {
  if (!captionDragPause_ || captionHeld_) return;
  captionHeld_ = true;
  // A pause already running (inactive window) keeps its start time.
  if (!inactivePause_) beginPause();
}

void PlayClocks::captionReleased() {
  if (!captionHeld_) return;
  captionHeld_ = false;
  endPause();
}

}  // namespace vx
