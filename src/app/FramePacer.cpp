#include "app/FramePacer.h"

#include "app/FrameHandoff.h"

namespace vx {

FramePacer::FramePacer(FrameClock& clock) : clock_(clock) {}

void FramePacer::start() {
  referenceTime_ = clock_.now();
  frameTime_ = referenceTime_;
  statisticsSecond_ = referenceTime_ / 1000;
}

void FramePacer::setFrameRate(int framesPerSecond) {
  frameRate_ = framesPerSecond < 1 ? 1 : framesPerSecond;
  measuredPaced_ = pacedThisSecond_;
  measuredPresented_ = presentedThisSecond_;
  pacedThisSecond_ = 0;
  presentedThisSecond_ = 0;
  statisticsSecond_ = clock_.now() / 1000;
}

bool FramePacer::paceFrame() {
  const uint32_t step = 65536000u / static_cast<uint32_t>(frameRate_);
  uint32_t now = clock_.now();
  frameTime_ = now;
  accumulator_ = (accumulator_ % 65536u) + step;
  const uint32_t period = accumulator_ / 65536u;
  // Unsigned on purpose: a reference time set ahead by an earlier late frame wraps
  // around to a huge value here and takes the late branch with lateness reset.
  const uint32_t elapsed = now - referenceTime_;
  pacing_ = true;
  bool skip = false;
  if (elapsed < period) {
    clock_.sleep(period - elapsed);
    referenceTime_ += period;
    frameTime_ = clock_.now();
  } else {
    uint32_t late = elapsed - period;
    if (late >= kLateLimit) late = 0;
    skip = late >= 3 * period && frameSkip_;
    frameTime_ = now + late;
    referenceTime_ = now + late;
  }
  // The window events are handled after the sleep, so they meet the clock as they
  // would between two frames on one thread.
  if (handoff_) handoff_->takeTurns();
  pacing_ = false;
  updateStatistics();
  return skip;
}

void FramePacer::updateStatistics() {
  if (frameTime_ / 1000 != statisticsSecond_) {
    measuredPaced_ = pacedThisSecond_;
    measuredPresented_ = presentedThisSecond_;
    presentedThisSecond_ = 0;
    statisticsSecond_ = frameTime_ / 1000;
    pacedThisSecond_ = 0;
  }
  ++pacedThisSecond_;
}

}  // namespace vx
