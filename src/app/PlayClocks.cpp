#include "app/PlayClocks.h"

namespace vx {

PlayClocks::PlayClocks(FrameClock& clock, std::recursive_mutex& engineLock)
    : clock_(clock), lock_(engineLock) {}

void PlayClocks::reset() {
  std::lock_guard guard(lock_);
  uint32_t now = clock_.now();
  for (auto& c : clocks_) c = Clock{now, true, 0};
}

void PlayClocks::credit(uint32_t duration) {
  for (auto& c : clocks_)
    if (c.running) c.base += duration;
}

void PlayClocks::updatePauseState(bool mainWindowActive) {
  std::lock_guard guard(lock_);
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
  std::lock_guard guard(lock_);
  inactivePause_ = true;
  inactivePauseStart_ = clock_.now();
}

void PlayClocks::endPause() {
  std::lock_guard guard(lock_);
  if (!inactivePause_) return;
  inactivePause_ = false;
  credit(clock_.now() - inactivePauseStart_);
}

void PlayClocks::suspend() {
  std::lock_guard guard(lock_);
  suspended_ = true;
  suspendStart_ = clock_.now();
}

void PlayClocks::resume() {
  std::lock_guard guard(lock_);
  if (!suspended_) return;
  suspended_ = false;
  credit(clock_.now() - suspendStart_);
}

void PlayClocks::stopClock(int k) {
  std::lock_guard guard(lock_);
  if (k < 0 || k >= kClockCount || !clocks_[k].running) return;
  clocks_[k].running = false;
  clocks_[k].stopTime = clock_.now();
}

void PlayClocks::startClock(int k) {
  std::lock_guard guard(lock_);
  if (k < 0 || k >= kClockCount || clocks_[k].running) return;
  clocks_[k].running = true;
  clocks_[k].base += clock_.now() - clocks_[k].stopTime;
  clocks_[k].stopTime = 0;
}

uint32_t PlayClocks::readClock(int k) {
  std::lock_guard guard(lock_);
  if (k < 0 || k >= kClockCount) return 0;
  const Clock& c = clocks_[k];
  return (c.running ? clock_.now() : c.stopTime) - c.base;
}

bool PlayClocks::paused() {
  std::lock_guard guard(lock_);
  return inactivePause_ || suspended_;
}

bool PlayClocks::inactivePause() {
  std::lock_guard guard(lock_);
  return inactivePause_;
}

bool PlayClocks::suspended() {
  std::lock_guard guard(lock_);
  return suspended_;
}

void PlayClocks::setRunInBackground(bool on) {
  std::lock_guard guard(lock_);
  runInBackground_ = on;
}

bool PlayClocks::runInBackground() {
  std::lock_guard guard(lock_);
  return runInBackground_;
}

void PlayClocks::setCaptionDragPause(bool on) {
  std::lock_guard guard(lock_);
  captionDragPause_ = on;
}

bool PlayClocks::captionDragPause() {
  std::lock_guard guard(lock_);
  return captionDragPause_;
}

void PlayClocks::captionPressed() {
  std::lock_guard guard(lock_);
  if (!captionDragPause_ || captionHeld_) return;
  captionHeld_ = true;
  // A pause already running (inactive window) keeps its start time.
  if (!inactivePause_) beginPause();
}

void PlayClocks::captionReleased() {
  std::lock_guard guard(lock_);
  if (!captionHeld_) return;
  captionHeld_ = false;
  endPause();
}

}  // namespace vx
