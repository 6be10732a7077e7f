/*
 * Keeps turns as two counters under one mutex: a turn is pending while done_ lags offered_, and
 * each state change wakes every waiter.
 */
#include "app/FrameHandoff.h"

namespace vx {

void FrameHandoff::awaitDone(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return stopped_ || done_ >= offered_; });
}

void FrameHandoff::takeTurns() {
  std::unique_lock lock(mutex_);
  if (stopped_) return;
  // Waits until endTurn brings done_ up to offered_, or stop releases it.
  ++offered_;
  changed_.notify_all();
  awaitDone(lock);
}

void FrameHandoff::awaitFirstTurn() {
  std::unique_lock lock(mutex_);
  awaitDone(lock);
}

bool FrameHandoff::awaitTurn() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ended_ || done_ < offered_; });
  return !ended_;
}

void FrameHandoff::endTurn() {
  std::lock_guard lock(mutex_);
  done_ = offered_;
  changed_.notify_all();
}

void FrameHandoff::frameThreadEnded() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

void FrameHandoff::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

bool FrameHandoff::stopped() {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace vx
