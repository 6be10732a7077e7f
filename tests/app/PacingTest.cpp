#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "app/PlayClocks.h"

namespace vx {
namespace {

// A virtual clock: sleeping advances it, work is simulated with advance().
class VirtualClock : public FrameClock {
 public:
  uint32_t now() override { return t; }
  void sleep(uint32_t ms) override { t += ms; }
  uint32_t t = 100000;
};

TEST(FramePacer, TenOnTimeFramesAt60TakeTheExactAveragePeriod) {
  VirtualClock clock;
  FramePacer pacer(clock);
  pacer.start();
  uint32_t begin = clock.t;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(pacer.paceFrame());
  uint32_t total = clock.t - begin;
  EXPECT_TRUE(total == 166 || total == 167) << total;
}

TEST(FramePacer, TheFractionCarriesSoSixtyFramesTakeAboutOneSecond) {
  VirtualClock clock;
  FramePacer pacer(clock);
  pacer.start();
  uint32_t begin = clock.t;
  for (int i = 0; i < 60; ++i) pacer.paceFrame();
  // The period is 65536000 / 60 in 16.16 (truncated), so sixty periods come to
  // 999.99 ms: whole milliseconds alternate 16 and 17 and never drift further.
  EXPECT_EQ(clock.t - begin, 999u);
}

TEST(FramePacer, AStallOf300msIsNeitherSkippedNorDelayed) {
  VirtualClock clock;
  FramePacer pacer(clock);
  pacer.start();
  pacer.paceFrame();
  clock.t += 300;  // the frame's work takes 300 ms
  uint32_t before = clock.t;
  EXPECT_FALSE(pacer.paceFrame());  // lateness of 250 ms or more counts as 0
  EXPECT_EQ(clock.t, before);       // and the frame is not delayed
  // The next on-time frame is paced normally from there.
  EXPECT_FALSE(pacer.paceFrame());
  EXPECT_GE(clock.t - before, 16u);
}

TEST(FramePacer, AFrame60msLateSkipsTheNextDrawingOnlyWithFrameSkip) {
  for (bool frameSkip : {true, false}) {
    VirtualClock clock;
    FramePacer pacer(clock);
    pacer.setFrameSkip(frameSkip);
    pacer.start();
    pacer.paceFrame();
    clock.t += 60 + 17;  // one period of work plus 60 ms of lateness
    EXPECT_EQ(pacer.paceFrame(), frameSkip);
    // The reference was moved ahead by the lateness: the following frame wraps
    // around, takes the late branch with lateness 0, and does not skip.
    EXPECT_FALSE(pacer.paceFrame());
  }
}

TEST(FramePacer, StatisticsCountTheFramesOfTheLastCompleteSecond) {
  VirtualClock clock;
  clock.t = 0;
  FramePacer pacer(clock);
  pacer.start();
  for (int i = 0; i < 130; ++i) {
    pacer.countPresented();
    pacer.paceFrame();
  }
  EXPECT_EQ(pacer.measuredPacedFrames(), 60u);
  EXPECT_EQ(pacer.measuredPresentedFrames(), 60u);
}

TEST(PlayClocks, InactivePauseCreditsRunningClocksOnly) {
  VirtualClock clock;
  PlayClocks clocks(clock);
  clocks.reset();
  clocks.setRunInBackground(false);
  clocks.stopClock(1);
  clocks.updatePauseState(false);
  EXPECT_TRUE(clocks.paused());
  clock.t += 5000;
  clocks.updatePauseState(true);
  EXPECT_FALSE(clocks.paused());
  EXPECT_EQ(clocks.readClock(0), 0u);  // 5 s behind the timer
  EXPECT_EQ(clocks.readClock(3), 0u);
  EXPECT_EQ(clocks.readClock(1), 0u);  // stopped before: unaffected, still reads 0
  clock.t += 100;
  EXPECT_EQ(clocks.readClock(0), 100u);
}

TEST(PlayClocks, RunningInTheBackgroundNeverPauses) {
  VirtualClock clock;
  PlayClocks clocks(clock);
  clocks.reset();
  clocks.updatePauseState(false);
  clock.t += 5000;
  clocks.updatePauseState(true);
  EXPECT_FALSE(clocks.paused());
  EXPECT_EQ(clocks.readClock(0), 5000u);
}

TEST(PlayClocks, StoppingOneClockForThreeSecondsLeavesTheOthers) {
  VirtualClock clock;
  PlayClocks clocks(clock);
  clocks.reset();
  clock.t += 1000;
  clocks.stopClock(2);
  clock.t += 3000;
  EXPECT_EQ(clocks.readClock(2), 1000u);  // frozen while stopped
  clocks.startClock(2);
  clock.t += 500;
  EXPECT_EQ(clocks.readClock(2), 1500u);  // 3 s less than the timer
  for (int k : {0, 1, 3}) EXPECT_EQ(clocks.readClock(k), 4500u);
}

TEST(PlayClocks, ScriptSuspendCreditsLikeAPause) {
  VirtualClock clock;
  PlayClocks clocks(clock);
  clocks.reset();
  clocks.suspend();
  EXPECT_TRUE(clocks.paused());
  clock.t += 2000;
  clocks.resume();
  EXPECT_EQ(clocks.readClock(0), 0u);
}

}  // namespace
}  // namespace vx
