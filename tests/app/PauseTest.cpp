#include <gtest/gtest.h>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

TEST(Pause, AnInactiveWindowHoldsTheScriptsAndCreditsTheClocks) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(h.load("global int n = 0\n*SYSTEM_START\n  n += 1\n  WAIT 1\n  goto SYSTEM_START\n"));
  Engine& engine = *h.engine;
  auto* control = platform::headlessControl(engine.platform);
  engine.windows.main().logicalWidth = 32;
  engine.windows.main().logicalHeight = 32;
  ASSERT_TRUE(createMainWindow(engine, true));
  installPauseWait(engine);
  engine.playClocks.reset();
  engine.playClocks.setRunInBackground(false);
  engine.pacer.start();

  platform::Event lost, gained;
  lost.type = platform::EventType::WindowFocusLost;
  gained.type = platform::EventType::WindowFocusGained;
  FrameObserver observer;
  observer.beforeFrame = [&](uint64_t frame) {
    if (frame == 5) control->queueEvent(lost);
    if (frame == 35) control->queueEvent(gained);
  };
  observer.afterFrame = [&](uint64_t frame, bool) {
    if (frame >= 40) requestCloseByProgram(engine);
  };
  runMainLoop(engine, observer);
  // 4 frames ran before the focus went, 30 frames were held, 6 ran after it came back.
  EXPECT_EQ(h.var(0), 10);
  // The held half second is not play time: about 10 frames of 16-17 ms count.
  EXPECT_LT(engine.playClocks.readClock(0), 200u);
}

}  // namespace
}  // namespace vx
