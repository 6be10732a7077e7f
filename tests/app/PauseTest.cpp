// The pause holds whole frames: while the main window is inactive (and the game does
// not run in the background) or a script suspended the game, no task runs, no wait
// counts down and the frame count stands; the loop's passes go on, so the focus can
// come back.
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/ScriptLoop.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

using platform::EventType;
using testing::ScriptLoop;
using testing::windowEvent;

TEST(Pause, AnInactiveWindowHoldsTheScriptsAndCreditsTheClocks) {
  for (bool frameThread : {false, true}) {
    SCOPED_TRACE(frameThread ? "frame thread" : "one thread");
    ScriptLoop loop;
    ASSERT_TRUE(loop.load(
        "global int n = 0\n*SYSTEM_START\n  n += 1\n  WAIT 1\n  goto SYSTEM_START\n", frameThread));
    Engine& engine = *loop.h.engine;
    engine.playClocks.setRunInBackground(false);
    loop.run(40, {{5, windowEvent(EventType::WindowFocusLost)},
                  {35, windowEvent(EventType::WindowFocusGained)}});
    // 4 frames ran before the focus went, 30 passes were held, 6 frames ran after it.
    EXPECT_EQ(loop.h.var(0), 10);
    EXPECT_EQ(engine.frame.frameCounter, 10u);
    // The held half second is not play time: about 10 frames of 16-17 ms count.
    EXPECT_LT(engine.playClocks.readClock(0), 200u);
  }
}

// A WAIT that spans a pause waits its whole count in running frames, and the frame
// count scripts read skips the held passes. The pause lasts passes 20 ... 79.
TEST(Pause, AWaitSpanningThePauseCountsOnlyRunningFrames) {
  for (bool bySuspend : {false, true}) {
    SCOPED_TRACE(bySuspend ? "suspend" : "inactive window");
    ScriptLoop loop;
    ASSERT_TRUE(
        loop.load("global int done = 0\nglobal int seen = 0\n*SYSTEM_START\n"
                  "  WAIT 100\n  done = 1\n  seen = FRAME_COUNT\n"
                  "*idle\n  WAIT 1\n  goto idle\n"));
    Engine& engine = *loop.h.engine;
    engine.playClocks.setRunInBackground(false);
    testing::EventsByFrame events;
    if (!bySuspend) {
      events.emplace(20, windowEvent(EventType::WindowFocusLost));
      events.emplace(80, windowEvent(EventType::WindowFocusGained));
    }
    bool doneByPass150 = false;
    loop.run(200, events, [&](uint64_t pass) {
      if (bySuspend && pass == 19) engine.playClocks.suspend();
      if (bySuspend && pass == 79) engine.playClocks.resume();
      if (pass == 150) doneByPass150 = loop.h.var(0) != 0;
    });
    // Counting down through the pause, the wait ended at pass 101.
    EXPECT_FALSE(doneByPass150);
    EXPECT_EQ(loop.h.var(0), 1);
    EXPECT_EQ(loop.h.var(1), 101);  // the 101st running frame
    EXPECT_EQ(engine.frame.frameCounter, 140u);
  }
}

}  // namespace
}  // namespace vx
