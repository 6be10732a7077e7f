// FRAME_RATE, SYSTEM_SETTINGS and the main loop's switches of SYSTEM_COMMAND, run
// from compiled scripts on the headless platform.
#include <gtest/gtest.h>

#include "app/ScriptLoop.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

using platform::EventType;
using testing::ScriptLoop;
using testing::windowEvent;

TEST(FrameRateCommand, ThirtyPerSecondOnTheVirtualClock) {
  ScriptLoop loop;
  ASSERT_TRUE(
      loop.load("global int n\n*SYSTEM_START\nFRAME_RATE rate=30\n*again\n  n += 1\n  WAIT 1\n  "
                "goto again\n"));
  Engine& engine = *loop.h.engine;
  uint32_t atFrame10 = 0, atFrame40 = 0;
  loop.run(100, {}, [&](uint64_t frame) {
    if (frame == 10) atFrame10 = engine.platform.ticks();
    if (frame == 40) atFrame40 = engine.platform.ticks();
  });
  ASSERT_EQ(loop.h.lastMessage(), "");  // the loop ends by closing, with no message
  EXPECT_EQ(loop.h.var(0), 100);
  // Thirty frames of 33 or 34 ms (the fraction carries) make one second.
  EXPECT_GE(atFrame40 - atFrame10, 999u);
  EXPECT_LE(atFrame40 - atFrame10, 1000u);
  EXPECT_EQ(engine.pacer.frameRate(), 30);
  EXPECT_EQ(engine.pacer.measuredPacedFrames(), 30u);
}

TEST(FrameRateCommand, SetsTheFrameSkipSwitch) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(h.load("FRAME_RATE skip=0\nWAIT 1\nFRAME_RATE skip=1\nWAIT 1\n"));
  h.frames(1);
  EXPECT_FALSE(h.engine->pacer.frameSkip());
  EXPECT_EQ(h.engine->pacer.frameRate(), 60);  // an absent rate keeps the rate
  h.frames(1);
  EXPECT_TRUE(h.engine->pacer.frameSkip());
}

TEST(MainLoopCommands, ValuesOutsideTheirRangesStopTheRunNamingCommandAndParameter) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"FRAME_RATE rate=0", "[FRAME_RATE]\nパラメータ rate の値 0 は 1 以上で指定してください。"},
      {"FRAME_RATE rate=-30",
       "[FRAME_RATE]\nパラメータ rate の値 -30 は 1 以上で指定してください。"},
      {"FRAME_RATE rate=30 skip=2",
       "[FRAME_RATE]\nパラメータ skip の値 2 が範囲外です。\n(0 ～ 1)"},
      {"SYSTEM_SETTINGS clock0=2",
       "[SYSTEM_SETTINGS]\nパラメータ clock0 の値 2 が範囲外です。\n(0 ～ 1)"},
      {"SYSTEM_SETTINGS clock3=-1",
       "[SYSTEM_SETTINGS]\nパラメータ clock3 の値 -1 が範囲外です。\n(0 ～ 1)"},
  };
  for (const auto& c : cases) {
    script::testing::ScriptHarness h;
    ASSERT_TRUE(h.load(std::string("global int after\n*SYSTEM_START\n") + c.line +
                       "\nafter = 1\nWAIT 1\n"));
    h.frames(1);
    EXPECT_TRUE(h.aborted()) << c.line;
    EXPECT_EQ(h.var(0), 0) << c.line;
    EXPECT_NE(h.lastMessage().find(c.message), std::string::npos) << c.line << "\n"
                                                                  << h.lastMessage();
    EXPECT_EQ(h.engine->pacer.frameRate(), 60) << c.line;
  }
}

TEST(FrameRateCommand, AHugeRateIsHeldInThirtyTwoBitsWithoutWrappingToZero) {
  ScriptLoop loop;
  ASSERT_TRUE(loop.load("FRAME_RATE rate=4294967296\n*again\n  WAIT 1\n  goto again\n"));
  loop.run(5);
  ASSERT_EQ(loop.h.lastMessage(), "");  // the loop ends by closing, with no message
  EXPECT_EQ(loop.h.engine->pacer.frameRate(), 2147483647);
}

TEST(SystemSettings, PlayClocksStopAndStartFromTheScript) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(
      h.load("SYSTEM_SETTINGS clock2=0\nWAIT 1\nSYSTEM_SETTINGS clock2=1 clock1=1\nWAIT 1\n"));
  Engine& engine = *h.engine;
  auto* control = platform::headlessControl(engine.platform);
  engine.playClocks.reset();
  h.frames(1);
  control->advance(3000);
  h.frames(1);
  control->advance(500);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(engine.playClocks.readClock(0), 3500u);
  EXPECT_EQ(engine.playClocks.readClock(1), 3500u);  // starting a running clock changes nothing
  EXPECT_EQ(engine.playClocks.readClock(2), 500u);
  EXPECT_EQ(engine.playClocks.readClock(3), 3500u);
}

TEST(SystemSettings, ScreenSaverAndGameScreenSize) {
  ScriptLoop loop;
  ASSERT_TRUE(
      loop.load("global int step\n*SYSTEM_START\n"
                "SYSTEM_SETTINGS no_screensaver=1 width=48\n"  // one side alone sizes nothing
                "step = 1\nWAIT 1\n"
                "SYSTEM_SETTINGS width=64 height=48\nstep = 2\nWAIT 1\n"
                "SYSTEM_SETTINGS no_screensaver=0 width=0 height=100\nstep = 3\nWAIT 1\n"));
  Engine& engine = *loop.h.engine;
  auto* control = platform::headlessControl(engine.platform);
  struct Seen {
    bool screenSaver = true;
    int width = 0, height = 0, clientWidth = 0, clientHeight = 0;
  };
  std::vector<Seen> seen;
  loop.run(3, {}, [&](uint64_t) {
    platform::HeadlessWindowState state;
    ASSERT_TRUE(control->windowState(0, state));
    seen.push_back({control->screenSaverAllowed(), engine.windows.main().logicalWidth,
                    engine.windows.main().logicalHeight, state.width, state.height});
  });
  ASSERT_EQ(loop.h.lastMessage(), "");  // the loop ends by closing, with no message
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].screenSaver);
  EXPECT_EQ(seen[0].width, 32);
  EXPECT_EQ(seen[1].width, 64);
  EXPECT_EQ(seen[1].height, 48);
  EXPECT_EQ(seen[1].clientWidth, 64);
  EXPECT_EQ(seen[1].clientHeight, 48);
  EXPECT_TRUE(seen[2].screenSaver);
  EXPECT_EQ(seen[2].width, 64);  // a size of 0 is no size
}

// A window losing the focus pauses a game that does not run in the background: its
// scripts wait and its clocks do not count the time away.
TEST(SystemSettings, FocusLossPausesOnlyWithoutRunningInTheBackground) {
  const struct {
    const char* settings;
    int64_t counted;  // frames whose scripts ran, of 40
    bool clockHeld;
  } cases[] = {
      {"SYSTEM_SETTINGS background=0", 10, true},
      {"SYSTEM_SETTINGS background=1", 40, false},
      // Set while the window has no focus (frame 8), the switch is not applied.
      {"WAIT 7\nSYSTEM_SETTINGS background=0", -1, false},
  };
  for (const auto& c : cases) {
    ScriptLoop loop;
    ASSERT_TRUE(loop.load(std::string("global int n\n*SYSTEM_START\n") + c.settings +
                          "\n*again\n  n += 1\n  WAIT 1\n  goto again\n"));
    loop.run(40, {{5, windowEvent(EventType::WindowFocusLost)},
                  {35, windowEvent(EventType::WindowFocusGained)}});
    Engine& engine = *loop.h.engine;
    ASSERT_EQ(loop.h.lastMessage(), "");  // the loop ends by closing, with no message
    if (c.counted >= 0)
      EXPECT_EQ(loop.h.var(0), c.counted) << c.settings;
    else
      EXPECT_GT(loop.h.var(0), 30) << c.settings;
    // 30 frames away are about half a second.
    const uint32_t played = engine.playClocks.readClock(0), total = engine.platform.ticks();
    EXPECT_EQ(total - played >= 450, c.clockHeld)
        << c.settings << ": " << played << " of " << total;
  }
}

TEST(SystemCommandSwitches, SetAndClearTheMainLoopFlags) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(h.load(
      "SYSTEM_COMMAND command=27\nSYSTEM_COMMAND command=80\nSYSTEM_COMMAND command=20011\nWAIT 1\n"
      "SYSTEM_COMMAND command=28\nSYSTEM_COMMAND command=81\nSYSTEM_COMMAND command=20012\nWAIT "
      "1\n"));
  Engine& engine = *h.engine;
  h.frames(1);
  EXPECT_TRUE(engine.frame.forcedDrawing);
  EXPECT_TRUE(engine.frame.renderSuspend);
  EXPECT_TRUE(engine.playClocks.captionDragPause());
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_FALSE(engine.frame.forcedDrawing);
  EXPECT_FALSE(engine.frame.renderSuspend);
  EXPECT_FALSE(engine.playClocks.captionDragPause());
}

TEST(SystemCommandSwitches, ScriptSuspendHoldsTheClocksUntilResumed) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(
      h.load("SYSTEM_COMMAND command=20013\nWAIT 1\nSYSTEM_COMMAND command=20014\nWAIT 1\n"));
  Engine& engine = *h.engine;
  engine.playClocks.reset();
  h.frames(1);
  EXPECT_TRUE(engine.playClocks.suspended());
  platform::headlessControl(engine.platform)->advance(2000);
  h.frames(1);
  EXPECT_FALSE(engine.playClocks.suspended());
  EXPECT_EQ(engine.playClocks.readClock(0), 0u);
}

// Holding the caption (or a drag layer, which moves the window the same way) is
// time away from the game while the scripts ask for it, even though frames go on.
TEST(CaptionDragPause, TheHeldCaptionIsNotPlayTime) {
  const struct {
    const char* name;
    const char* switchLine;
    EventType press;
    EventType release;
    int releaseButton;
    bool held;
  } cases[] = {
      {"caption", "SYSTEM_COMMAND command=20011", EventType::CaptionPressed,
       EventType::CaptionReleased, 0, true},
      {"drag layer", "SYSTEM_COMMAND command=20011", EventType::WindowDragStarted,
       EventType::MouseButtonUp, 1, true},
      {"switch off", "SYSTEM_COMMAND command=20012", EventType::CaptionPressed,
       EventType::CaptionReleased, 0, false},
  };
  for (const auto& c : cases) {
    ScriptLoop loop;
    ASSERT_TRUE(loop.load(std::string("global int n\n*SYSTEM_START\n") + c.switchLine +
                          "\n*again\n  n += 1\n  WAIT 1\n  goto again\n"));
    bool pausedWhileHeld = false;
    Engine& engine = *loop.h.engine;
    loop.run(40, {{5, windowEvent(c.press)}, {35, windowEvent(c.release, c.releaseButton)}},
             [&](uint64_t frame) {
               if (frame == 20) pausedWhileHeld = engine.playClocks.paused();
             });
    ASSERT_EQ(loop.h.lastMessage(), "");  // the loop ends by closing, with no message
    EXPECT_EQ(pausedWhileHeld, c.held) << c.name;
    EXPECT_FALSE(engine.playClocks.paused()) << c.name;
    // Running in the background, the scripts go on; the clocks skip the held time.
    EXPECT_EQ(loop.h.var(0), 40) << c.name;
    const uint32_t away = engine.platform.ticks() - engine.playClocks.readClock(0);
    EXPECT_EQ(away >= 450, c.held) << c.name << ": " << away;
  }
}

}  // namespace
}  // namespace vx
