// The key state machine, the counter-writing rule and the cursor auto-hide timer.
#include <gtest/gtest.h>

#include "input/CursorAutoHide.h"
#include "input/KeyStates.h"

namespace vx::input {
namespace {

TEST(KeyStates, CountersPressCountsAndTheKeyList) {
  KeyStates keys;
  const bool pressed[] = {false, true, true, true, false, false, true, false};
  const int64_t counters[] = {-1, 1, 2, 3, -1, -2, 1, -1};
  for (size_t f = 0; f < std::size(pressed); ++f) {
    keys.stepWith(65, pressed[f]);
    EXPECT_EQ(keys[65].counter, counters[f]) << "frame " << f;
  }
  EXPECT_EQ(keys[65].presses, 2);
  // The list the frame poll walks: 117 keys from Backspace to the OEM 102 key.
  EXPECT_EQ(kKeyboardKeys.front(), 8);
  EXPECT_EQ(kKeyboardKeys.back(), 226);
  EXPECT_EQ(joystickKey(1, kUp), 420);
  EXPECT_EQ(joystickButtonKey(1, 1), 425);
  EXPECT_EQ(joystickButtonKey(15, 31), 959);
}

TEST(KeyStates, AWrittenCounterMustAgreeWithTheKeyState) {
  KeyStates keys;
  keys.stepWith(13, false);  // up
  keys.writeCounter(13, 5);
  EXPECT_EQ(keys[13].counter, 0);
  keys.writeCounter(13, -5);
  EXPECT_EQ(keys[13].counter, -5);
  keys.stepWith(13, true);  // down
  keys.writeCounter(13, -2);
  EXPECT_EQ(keys[13].counter, 0);
  keys.writeCounter(13, 7);
  EXPECT_EQ(keys[13].counter, 7);
}

TEST(CursorAutoHide, HidesOnlyAfterTheTimeoutAndShowsOnAllowedActivity) {
  CursorAutoHide cursor;
  CursorAutoHide::Activity none, moved;
  moved.moved = true;
  EXPECT_TRUE(cursor.update(1000, none));   // the timer starts
  EXPECT_TRUE(cursor.update(3500, none));   // exactly the timeout: still shown
  EXPECT_FALSE(cursor.update(3501, none));  // one millisecond past it
  EXPECT_TRUE(cursor.update(3502, moved));  // movement brings it back
  cursor.showOnMove = false;
  EXPECT_TRUE(cursor.update(3600, none));    // the timer restarted at 3600
  EXPECT_FALSE(cursor.update(6101, moved));  // movement no longer counts
  CursorAutoHide::Activity wheel;
  wheel.wheel = true;
  EXPECT_TRUE(cursor.update(6102, wheel));
}

TEST(CursorAutoHide, TheModesOfTheCursorCommand) {
  CursorAutoHide cursor;
  CursorAutoHide::Activity moved;
  moved.moved = true;
  cursor.setMode(AutoHideMode::OffHidden);
  EXPECT_FALSE(cursor.visible());
  EXPECT_FALSE(cursor.update(10, moved));  // off: activity does not show it
  cursor.setMode(AutoHideMode::OffShown);
  EXPECT_TRUE(cursor.update(100000, {}));  // off: never hides
  cursor.setMode(AutoHideMode::On);
  EXPECT_TRUE(cursor.update(0, {}));
  EXPECT_FALSE(cursor.update(2501, {}));
}

}  // namespace
}  // namespace vx::input
