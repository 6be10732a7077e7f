// Frame pacing: holds frames to the frame rate with a 16.16 fixed-point period (so
// rates that do not divide 1000 keep an exact average), measures lateness, decides
// when the next frame may skip its drawing, and keeps the per-second statistics.
#pragma once

#include <cstdint>

#include "base/FrameClock.h"

namespace vx {
class FrameHandoff;
}

namespace vx {

class FramePacer {
 public:
  static constexpr uint32_t kLateLimit = 250;  // lateness from here on counts as a stall, not lag

  explicit FramePacer(FrameClock& clock);

  // Starts pacing from the current time (end of start-up).
  void start();

  // The wait at the end of a frame; returns true when the next frame must skip its
  // drawing because the loop runs late.
  bool paceFrame();

  // Stores the frame rate (at least 1) and restarts the statistics second.
  void setFrameRate(int framesPerSecond);
  int frameRate() const { return frameRate_; }
  void setFrameSkip(bool on) { frameSkip_ = on; }
  bool frameSkip() const { return frameSkip_; }

  // Counts a frame that reached the windows.
  void countPresented() { ++presentedThisSecond_; }

  // Time stamp of the current frame (read by waits and scripts).
  uint32_t frameTime() const { return frameTime_; }
  // Paced and presented frames of the last complete second.
  uint32_t measuredPacedFrames() const { return measuredPaced_; }
  uint32_t measuredPresentedFrames() const { return measuredPresented_; }

  // Set while the pacer waits.
  bool pacing() const { return pacing_; }

  // Frame-thread mode: at the end of each wait the main thread takes its turn at the
  // window events (nullptr: frames and events share the main thread).
  void setHandoff(FrameHandoff* handoff) { handoff_ = handoff; }

 private:
  void updateStatistics();

  FrameClock& clock_;
  int frameRate_ = 60;
  bool frameSkip_ = true;
  uint32_t accumulator_ = 0;  // 16.16 milliseconds; only the fraction survives a frame
  uint32_t referenceTime_ = 0;
  uint32_t frameTime_ = 0;
  bool pacing_ = false;
  FrameHandoff* handoff_ = nullptr;

  uint32_t statisticsSecond_ = 0;
  uint32_t pacedThisSecond_ = 0;
  uint32_t presentedThisSecond_ = 0;
  uint32_t measuredPaced_ = 0;
  uint32_t measuredPresented_ = 0;
};

}  // namespace vx
