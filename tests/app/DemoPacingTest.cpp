// The demo game does not run in the background: while its window has no focus its
// scripts and play time stand still.
#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "platform/headless/Headless.h"
#include "support/HeadlessDemo.h"

namespace vx {
namespace {

TEST(DemoPacing, TheDemoPausesWhileItsWindowIsInTheBackground) {
  test::HeadlessDemo demo;
  ASSERT_TRUE(demo.start());
  Engine& engine = demo.engine();
  platform::HeadlessControl* control = platform::headlessControl(engine.platform);
  platform::Event lost, gained;
  lost.type = platform::EventType::WindowFocusLost;
  gained.type = platform::EventType::WindowFocusGained;
  bool pausedAway = false, pausedBack = true;
  FrameObserver observer;
  observer.beforeFrame = [&](uint64_t frame) {
    if (frame == 50) control->queueEvent(lost);
    if (frame == 110) control->queueEvent(gained);
  };
  observer.afterFrame = [&](uint64_t frame, bool) {
    if (frame == 80) pausedAway = engine.playClocks.paused();
    if (frame == 120) pausedBack = engine.playClocks.paused();
    if (frame >= 120) requestCloseByProgram(engine);
  };
  runMainLoop(engine, observer);
  EXPECT_FALSE(engine.playClocks.runInBackground());
  EXPECT_TRUE(pausedAway);
  EXPECT_FALSE(pausedBack);
  // Sixty frames away, a second: not play time.
  EXPECT_GE(engine.platform.ticks() - engine.playClocks.readClock(0), 990u);
  EXPECT_TRUE(demo.boxes().empty()) << demo.boxes().front();
}

}  // namespace
}  // namespace vx
