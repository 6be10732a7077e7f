// Keys, mouse, wheel, touch, joysticks and focus reaching scripts: each test scripts
// input for the headless backend and checks what a script read frame by frame.
// Frame 1 is the first frame; events of frame N are delivered before frame N polls.
#include "input/InputRunHarness.h"

namespace vx::input::testing {
namespace {

TEST(InputRun, AKeyHeldThreeFramesReadsOneTwoThreeThenReleased) {
  InputRun run;
  ASSERT_TRUE(run.load(recordDeclarations(7) + "global int presses\n",
                       recordEachFrame("KEY_A", 7) + "presses = KEYPRESS_A\n"));
  run.run(8, "2 key down A\n5 key up A\n");
  // A key never pressed counts its released frames too (-1 in frame 1).
  EXPECT_EQ(run.series(0, 7), (Series{-1, 1, 2, 3, -1, -2, -3}));
  EXPECT_EQ(run.var(2), 1);
}

// A press and its release between two polls (a quick click, a tap, both lines of an
// input script on one frame) count as one frame pressed.
TEST(InputRun, APressReleasedBeforeThePollCountsForOneFrame) {
  struct Case {
    const char* key;
    const char* input;
  };
  for (const Case& c : {Case{"KEY_A", "2 key down A\n2 key up A\n"},
                        Case{"KEY_MOUSE_LEFT", "2 mouse down left\n2 mouse up left\n"},
                        Case{"KEY_MOUSE_RIGHT", "2 mouse down right\n2 mouse up right\n"}}) {
    SCOPED_TRACE(c.key);
    InputRun run;
    ASSERT_TRUE(run.load(recordDeclarations(4), recordEachFrame(c.key, 4)));
    run.run(5, c.input);
    EXPECT_EQ(run.series(0, 4), (Series{-1, 1, -1, -2}));
  }
}

TEST(InputRun, AnyKeyboardKeyMakesKeyZeroHeld) {
  InputRun run;
  ASSERT_TRUE(run.load(recordDeclarations(4), recordEachFrame("KEY_STATE[65]", 4)));
  run.run(3, "2 key down A\n");
  EXPECT_GT(run.engine->input.keys[kAnyKey].counter, 0);
  EXPECT_EQ(run.engine->input.keys[kAnyKey].presses, 1);
  EXPECT_EQ(run.series(0, 3), (Series{-1, 1, 2}));
}

TEST(InputRun, LetterboxedPictureMapsTheMouseAndIgnoresPressesBesideIt) {
  InputRun run(64, 48);
  // The picture at twice the game size, 40 client pixels from the left: the margin
  // beside it is 20 game pixels wide.
  run.engine->windows.main().fit = DisplayFit{128, 96, FitKind::FittedToHeight, 40, 0};
  ASSERT_TRUE(run.load(recordDeclarations(10) + "global int xs[10]\nglobal int ys[10]\n",
                       "loop 10\n  seq[i] = KEY_MOUSE_LEFT\n  xs[i] = MOUSE_X\n  ys[i] = MOUSE_Y\n"
                       "  i += 1\n  WAIT 1\nend\n"));
  run.run(11,
          "2 mouse move -30 10\n2 mouse down left\n"  // beyond the margin: no press
          "4 mouse up left\n"
          "5 mouse move 100 11\n5 mouse down left\n"  // inside the picture
          "7 mouse move -30 10\n"                     // leaves it while held
          "9 mouse up left\n");
  EXPECT_EQ(run.series(0, 10), (Series{-1, -2, -3, -4, 1, 2, 3, 4, -1, -2}));
  EXPECT_EQ(run.var(2, 1), -35);  // (-30 - 40) / 2
  EXPECT_EQ(run.var(2, 4), 30);   // (100 - 40) / 2
  EXPECT_EQ(run.var(3, 4), 5);    // 11 / 2
  EXPECT_EQ(run.engine->windows.main().fit.offsetX, 40);
}

TEST(InputRun, AClickInsideTheMarginCountsAndSetsTheLastButton) {
  InputRun run(64, 48);
  run.engine->windows.main().fit = DisplayFit{128, 96, FitKind::FittedToHeight, 40, 0};
  ASSERT_TRUE(run.load(recordDeclarations(4) + "global int button\n",
                       recordEachFrame("KEY_MOUSE_RIGHT", 4) + "button = LAST_BUTTON\n"));
  // Beside the picture but within the margin.
  run.run(5, "2 mouse move 10 10\n2 mouse down right\n3 mouse up right\n");
  EXPECT_EQ(run.series(0, 4), (Series{-1, 1, -1, -2}));
  EXPECT_EQ(run.var(2), 2);
}

TEST(InputRun, OneWheelNotchPressesKeyFiveForOneFrame) {
  InputRun run;
  ASSERT_TRUE(run.load(
      recordDeclarations(5) + "global int towards[5]\n",
      "loop 5\n  seq[i] = KEY_STATE[5]\n  towards[i] = KEY_STATE[6]\n  i += 1\n  WAIT 1\nend\n"));
  run.run(6, "2 mouse move 5 5\n2 wheel 1\n4 wheel -1\n");
  EXPECT_EQ(run.series(0, 5), (Series{-1, 1, -1, -2, -3}));
  EXPECT_EQ(run.series(2, 5), (Series{-1, -2, -3, 1, -1}));
}

TEST(InputRun, MouseMovementIsKeySevenForTheFrameItHappens) {
  InputRun run;
  ASSERT_TRUE(run.load(recordDeclarations(4), recordEachFrame("KEY_STATE[7]", 4)));
  run.run(5, "2 mouse move 5 5\n3 mouse move 6 6\n");
  EXPECT_EQ(run.series(0, 4), (Series{-1, 1, 2, -1}));
}

TEST(InputRun, WithEveryWindowInactiveEveryKeyReadsReleased) {
  InputRun run;
  ASSERT_TRUE(
      run.load(recordDeclarations(7) + "global int left[7]\n",
               "loop 7\n  seq[i] = KEY_A\n  left[i] = KEY_MOUSE_LEFT\n  i += 1\n  WAIT 1\nend\n"));
  // Keys held when the focus goes stay released after it returns, until pressed again.
  run.run(8, "2 key down A\n2 mouse move 5 5\n2 mouse down left\n4 focus lost\n6 focus gained\n");
  EXPECT_EQ(run.series(0, 7), (Series{-1, 1, 2, -1, -2, -3, -4}));
  EXPECT_EQ(run.series(2, 7), (Series{-1, 1, 2, -1, -2, -3, -4}));
}

TEST(InputRun, JoystickCentreExactlyPressesNothingAndOneUnitOffPresses) {
  InputRun run;
  ASSERT_TRUE(run.load(
      recordDeclarations(5) + "global int right[5]\nglobal int up1[5]\nglobal int last[5]\n",
      "loop 5\n  seq[i] = JOY_LEFT[0]\n  right[i] = JOY_RIGHT[0]\n  up1[i] = JOY_UP[1]\n"
      "  last[i] = JOY_BUTTON[511]\n  i += 1\n  WAIT 1\nend\n"));
  run.run(6,
          "2 joystick 0 axis x 32767\n"
          "3 joystick 0 axis x 32766\n"
          "4 joystick 0 axis x 32768\n4 joystick 1 hat up+left\n4 joystick 15 button 32 down\n"
          "5 joystick 15 button 32 up\n");
  EXPECT_EQ(run.series(0, 5), (Series{0, -1, 1, -1, -2}));
  EXPECT_EQ(run.series(2, 5), (Series{0, -1, -2, 1, 2}));
  EXPECT_EQ(run.series(3, 5), (Series{0, 0, 0, 1, 2}));
  EXPECT_EQ(run.series(4, 5), (Series{0, 0, 0, 1, -1}));
}

TEST(InputRun, ATouchIsALeftClickTwoPollsLater) {
  InputRun run;
  ASSERT_TRUE(run.load(recordDeclarations(5) + "global int button\n",
                       recordEachFrame("KEY_MOUSE_LEFT", 5) + "button = LAST_BUTTON\n"));
  run.run(6, "2 touch 10 10\n");
  EXPECT_EQ(run.series(0, 5), (Series{-1, -2, 1, -1, -2}));
  EXPECT_EQ(run.var(2), 1);
}

TEST(InputRun, TheLastKeyComesFromTheMainWindowOnly) {
  InputRun run;
  ASSERT_TRUE(run.load("global int key[3]\n",
                       "WAIT 2\nkey[0] = LAST_KEY\nWAIT 2\nkey[1] = LAST_KEY\n"
                       "LAST_KEY = 0\nkey[2] = LAST_KEY\n"));
  run.run(6, "2 key down RETURN\n3 window 1 key down ESCAPE\n");
  EXPECT_EQ(run.var(0, 0), 13);
  EXPECT_EQ(run.var(0, 1), 13);
  EXPECT_EQ(run.var(0, 2), 0);
}

TEST(InputRun, TheSwitchesStopKeyboardAndMouseAndTheMouseSwitchHidesTheCursor) {
  InputRun run;
  ASSERT_TRUE(
      run.load(recordDeclarations(5) + "global int left[5]\n",
               "INPUT_SWITCH keyboard=0, mouse=0\n"
               "loop 5\n  seq[i] = KEY_A\n  left[i] = KEY_MOUSE_LEFT\n  i += 1\n  WAIT 1\nend\n"
               // Stays in the frames: a script that ended would report and open the
               // error dialog, which shows the cursor.
               "*rest\n  WAIT 1\n  goto rest\n"));
  run.run(6, "2 key down A\n2 mouse move 5 5\n2 mouse down left\n");
  // The switches take effect after frame 1's poll; from then on nothing moves.
  EXPECT_EQ(run.series(0, 5), (Series{-1, -1, -1, -1, -1}));
  EXPECT_EQ(run.series(2, 5), (Series{-1, -1, -1, -1, -1}));
  EXPECT_FALSE(run.control->cursorVisible());
}

TEST(InputRun, TheCursorHidesAfterTheTimeoutAndReturnsOnMovement) {
  InputRun run;
  std::vector<bool> shown;
  ASSERT_TRUE(run.load("", "loop 200\n  WAIT 1\nend\n"));
  run.observe = [&] { shown.push_back(run.control->cursorVisible()); };
  // At 60 frames per second 2500 ms are 150 frames after the movement of frame 2.
  run.run(180, "2 mouse move 5 5\n170 mouse move 6 6\n");
  ASSERT_EQ(shown.size(), 180u);
  EXPECT_TRUE(shown[140]);
  EXPECT_FALSE(shown[160]);
  EXPECT_FALSE(shown[168]);
  EXPECT_TRUE(shown[169]);  // frame 170
}

TEST(InputRun, MemoryFiguresDescribeTheMachine) {
  InputRun run;
  ASSERT_TRUE(run.load("global int m[3]\n",
                       "m[0] = MEMORY_TOTAL\nm[1] = MEMORY_LOAD\nm[2] = MEMORY_FREE\n"));
  run.run(2);
  EXPECT_GT(run.var(0, 0), 0);
  EXPECT_GE(run.var(0, 1), 0);
  EXPECT_LE(run.var(0, 1), 100);
  EXPECT_GT(run.var(0, 2), 0);
  EXPECT_LE(run.var(0, 2), run.var(0, 0));
}

}  // namespace
}  // namespace vx::input::testing

namespace vx::input::testing {
namespace {

TEST(InputRun, LayerInfoReadsTheScreenUnderTheMouseInGamePixels) {
  InputRun run(64, 48);
  run.engine->windows.main().fit = DisplayFit{128, 96, FitKind::FittedToHeight, 40, 0};
  vx::testing::addSolidLayer(*run.engine, "W0/bg", 64, 48, 0xFF102030u);
  ASSERT_TRUE(run.load("global int colour[2]\n",
                       "WAIT 2\nLAYER_INFO name=\"bg\", screen_colour=0, result=colour[0]\n"
                       "WAIT 4\nLAYER_INFO name=\"bg\", screen_colour=0, result=colour[1]\n"));
  // Client 100, 11 is game 30, 5 (inside); client 170, 11 is game 65 (beside the picture).
  run.run(9, "2 mouse move 100 11\n5 mouse move 170 11\n");
  EXPECT_EQ(run.var(0, 0), 0x102030);
  EXPECT_EQ(run.var(0, 1), -1);
}

}  // namespace
}  // namespace vx::input::testing
