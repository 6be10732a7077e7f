// The debug stop: in debug mode a script that loops without yielding ends when the
// developer moves the mouse through the four corners of the display and answers Yes.
// The loop pumps no events, so only a pointer read at the moment of the check can see
// the mouse move; the corners are the display's, not the game picture's.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

TEST(DebugStop, ARunawayLoopEndsWhenTheMouseVisitsTheFourDisplayCorners) {
  script::testing::ScriptHarness h;
  // The window's client area starts at 100, 50 on a 1920 x 1080 display and shows the
  // 64 x 48 game at its size, so a game point is a client point and the display's
  // corners lie far outside the picture.
  auto corner = [](int x, int y) {
    return "  loop 2000\n    MOUSE_CURSOR x=" + std::to_string(x - 100) +
           " y=" + std::to_string(y - 50) + "\n  end\n";
  };
  ASSERT_TRUE(h.load("*spin\n" + corner(0, 0) + corner(0, 1079) + corner(1919, 0) +
                     corner(1919, 1079) + "  goto spin\n"));
  Engine& engine = *h.engine;
  engine.windows.main().logicalWidth = 64;
  engine.windows.main().logicalHeight = 48;
  ASSERT_TRUE(createMainWindow(engine, true));
  engine.windows.main().handle->setPosition(100, 50);
  engine.script.run.debugMode = true;
  // Without the stop the loop would end only here.
  constexpr int64_t kLimit = 400'000;
  engine.script.run.instructionLimit = kLimit;

  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_LT(engine.script.run.debugCounter, kLimit);
  EXPECT_TRUE(std::any_of(h.boxes.begin(), h.boxes.end(), [](const std::string& box) {
    return box.find("[デバッグ機能]") != std::string::npos;
  })) << (h.boxes.empty() ? "no box" : h.boxes.back());
}

}  // namespace
}  // namespace vx
