// Window 0 between windowed, maximised and full-screen display: the aspect-keeping
// resize, the full-screen target, the picture's placement for each scaling mode, and
// the two ways a switch can fail.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "app/ScreenModes.h"
#include "messages/MessageNumbers.h"

namespace vx::testing {
namespace {

using platform::DisplayMode;

// Masks off the alpha byte, so each pixel check compares only the red, green and blue bytes,
// whatever alpha the presented pixel carries.
constexpr uint32_t kRgb = 0x00FFFFFFu;

TEST(ScreenModes, ResizedClientFollowsTheGameAspect) {
  // The game is 64 x 48 (passed in the call); cw, ch are the client size after the drag, pw, ph
  // the size before it, and maxW, maxH the largest client allowed.
  struct Case {
    const char* what;
    int cw, ch, pw, ph, maxW, maxH;
    ClientSize expected;
  } cases[] = {
      {"wider drag: width leads", 200, 48, 64, 48, 1000, 1000, {200, 150}},
      {"taller drag: height leads", 64, 96, 64, 48, 1000, 1000, {128, 96}},
      {"both sides: the larger relative change leads", 130, 60, 64, 48, 1000, 1000, {130, 97}},
      {"clipped to the work area, in proportion", 2000, 1500, 64, 48, 800, 500, {666, 500}},
      {"clipped by width", 2000, 1500, 64, 48, 400, 1000, {400, 300}},
      {"unchanged size stays", 64, 48, 64, 48, 1000, 1000, {64, 48}},
      {"never below one pixel", 1, 0, 64, 48, 1000, 1000, {1, 1}},
  };
  // Worked case "both sides": width changes 130/64 ≈ 2.03 against height 60/48 = 1.25, so width
  // leads and the height becomes 130 * 48 / 64 = 97.5, truncated to 97. Clipped to 800 x 500,
  // height leads: 500 * 64 / 48 = 666.7 gives 666. The 1 x 0 drag gives a height of 0.75, which
  // the one-pixel floor raises to 1.
  for (const auto& c : cases)
    EXPECT_EQ(fitClientToAspect(64, 48, c.cw, c.ch, c.pw, c.ph, c.maxW, c.maxH), c.expected)
        << c.what;
}

TEST(ScreenModes, FullScreenTargetIsTheSmallestModeOfTheDesktopShape) {
  // The desktop sets the wanted shape, 16:9; only 1920x1080, 1280x720 and the two 640x360 entries
  // share it exactly.
  const DisplayMode desktop{1920, 1080, 32, 60};
  const std::vector<DisplayMode> modes{{1920, 1080, 32, 60}, {1280, 720, 32, 60},
                                       {640, 360, 32, 60},   {800, 600, 32, 60},
                                       {854, 480, 32, 60},   {640, 360, 16, 60}};
  struct Case {
    const char* what;
    int gw, gh;
    bool option;
    // gw, gh are the game size; option turns on the search among display modes, and without it the
    // target is the desktop.
    ClientSize expected;
  } cases[] = {
      {"without the option: the monitor", 64, 48, false, {1920, 1080}},
      {"smallest 16:9 mode holding the game", 64, 48, true, {640, 360}},
      {"854x480 is not exactly 16:9 (1779 vs 1777)", 700, 400, true, {1280, 720}},
      {"no mode is large enough: the monitor", 2000, 1200, true, {1920, 1080}},
  };
  // 64 x 48 fits the smallest 16:9 mode, 640 x 360. 700 x 400 is too wide for 640 x 360, and 854 x
  // 480 is left out by its shape, so 1280 x 720 is the next one. For 2000 x 1200 no listed mode is
  // large enough.
  for (const auto& c : cases)
    EXPECT_EQ(chooseFullScreenTarget(modes, desktop, c.gw, c.gh, c.option), c.expected) << c.what;
  // The depth must match too: 640 x 360 at 16 bits is listed, 640 x 480 at 32 is not.
  EXPECT_TRUE(findExactMode(modes, 640, 360, 16));
  EXPECT_FALSE(findExactMode(modes, 640, 480, 32));
}

// The game (64 x 48, red) full screen on a 256 x 144 desktop, by scaling mode: where
// the picture lands in the client area.
TEST(ScreenModes, FullScreenPlacesThePictureByTheScalingMode) {
  struct Case {
    const char* what;
    uint8_t mode;
    // Worked numbers: native centres 64 x 48 at (256-64)/2 = 96 and (144-48)/2 = 48. Fit inside
    // scales by min(4, 3) = 3 to 192 x 144 at x = 32. Cover scales by 4 to 256 x 192, so rows
    // overflow the 144 shown.
    int left, right, top, bottom;  // first and last picture column and row
  } cases[] = {
      {"0 native: the game size, centred", 0, 96, 159, 48, 95},
      {"1 fit inside: pillar-boxed", 1, 32, 223, 0, 143},
      {"2 cover: fills the width and overflows", 2, 0, 255, 0, 143},
      {"3 stretch: the whole monitor", 3, 0, 255, 0, 143},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each mode, so no earlier switch carries over.
    WindowFixture f(desktopOf(256, 144));
    f.engine->settings.machine.windowScalingMode = c.mode;
    f.addLayer("W0/bg", 64, 48, kRed);
    EXPECT_EQ(setFullScreen(*f.engine, true), 1);
    // A second request while already full screen returns 0 and changes nothing.
    EXPECT_EQ(setFullScreen(*f.engine, true), 0);  // already full screen
    f.frame();
    auto s = f.state(0);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.width, 256);
    EXPECT_EQ(s.height, 144);
    EXPECT_EQ(f.shown(0, c.left, c.top) & kRgb, kRed & kRgb);
    EXPECT_EQ(f.shown(0, c.right, c.bottom) & kRgb, kRed & kRgb);
    // Each pixel just outside a picture edge must be black; an edge lying on the monitor border
    // has no outside to check.
    if (c.left > 0) {
      EXPECT_EQ(f.shown(0, c.left - 1, c.top) & kRgb, 0u);
    }
    if (c.right < 255) {
      EXPECT_EQ(f.shown(0, c.right + 1, c.bottom) & kRgb, 0u);
    }
    if (c.top > 0) {
      EXPECT_EQ(f.shown(0, c.left, c.top - 1) & kRgb, 0u);
    }
    // The mouse is put in the middle of the monitor.
    int mx = 0, my = 0;
    f.engine->windows.main().handle->mousePosition(mx, my);
    // 128, 72 is half of 256 x 144.
    EXPECT_EQ(mx, 128);
    EXPECT_EQ(my, 72);
    // Back to the window of the game size.
    EXPECT_EQ(setFullScreen(*f.engine, false), 1);
    f.frame();
    s = f.state(0);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 48);
    // Back at 64 x 48 the picture starts at the client's corner again.
    EXPECT_EQ(f.shown(0, 0, 0) & kRgb, kRed & kRgb);
  }
}

TEST(ScreenModes, TheDisplayModeOptionSwitchesToTheSmallestFittingMode) {
  auto options = desktopOf(1920, 1080);
  options.displayModes = {{1920, 1080, 32, 60}, {1280, 720, 32, 60}, {640, 360, 32, 60}};
  WindowFixture f(options);
  f.engine->settings.machine.fullscreenDisplayMode = true;
  f.addLayer("W0/bg", 64, 48, kRed);
  ASSERT_EQ(setFullScreen(*f.engine, true), 1);
  f.frame();
  // With the option on, the display itself is switched to the smallest 16:9 mode that holds 64 x
  // 48.
  EXPECT_EQ(f.control->currentDisplayMode(), (DisplayMode{640, 360, 32, 60}));
  // Fitted inside 640 x 360: 480 x 360 at x = 80.
  EXPECT_EQ(f.engine->windows.main().fit.width, 480);
  // 79 and 560 are the first black columns on each side, from a scale of 360 / 48 = 7.5; 359 is
  // the bottom row.
  EXPECT_EQ(f.shown(0, 79, 10) & kRgb, 0u);
  EXPECT_EQ(f.shown(0, 80, 10) & kRgb, kRed & kRgb);
  EXPECT_EQ(f.shown(0, 559, 359) & kRgb, kRed & kRgb);
  EXPECT_EQ(f.shown(0, 560, 359) & kRgb, 0u);
  setFullScreen(*f.engine, false);
  // Leaving full screen puts the display back into the desktop's own mode.
  EXPECT_EQ(f.control->currentDisplayMode(), (DisplayMode{1920, 1080, 32, 60}));
}

TEST(ScreenModes, NoExactModeShowsTheBoxAndStaysWindowed) {
  auto options = desktopOf(1920, 1080);
  options.displayModes = {{1280, 720, 32, 60}, {1920, 1080, 16, 60}};  // none of 1920x1080x32
  WindowFixture f(options);
  // -1 marks a failed switch; here the failure shows one message box instead of a numbered report.
  EXPECT_EQ(setFullScreen(*f.engine, true), -1);
  ASSERT_EQ(f.control->boxesShown().size(), 1u);
  EXPECT_EQ(f.control->boxesShown()[0],
            "PC環境が 1920 x 1080 解像度でのフルスクリーンに対応していません。");
  EXPECT_FALSE(f.engine->windows.fullscreen);
  EXPECT_FALSE(f.state(0).fullscreen);
  EXPECT_EQ(f.state(0).width, 64);
  // The failure does not end the run.
  EXPECT_EQ(f.engine->process.abortFlag, 0);
}

TEST(ScreenModes, ARefusedSwitchReports105210AndStaysWindowed) {
  auto options = desktopOf(1920, 1080);
  options.refuseModeSwitch = true;
  WindowFixture f(options);
  EXPECT_EQ(setFullScreen(*f.engine, true), -1);
  // A refused switch goes through the numbered report instead, and as a non-fatal one.
  EXPECT_EQ(f.reported, (std::vector<int>{msg::kDisplayModeRefused}));
  EXPECT_FALSE(f.engine->messages.lastReportFatal());
  EXPECT_EQ(f.engine->process.abortFlag, 0);
  EXPECT_FALSE(f.engine->windows.fullscreen);
  EXPECT_FALSE(f.state(0).fullscreen);
}

TEST(ScreenModes, DraggingTheBorderKeepsTheAspectAndSubWindowsFollow) {
  auto options = desktopOf(1920, 1080);
  options.workArea = {0, 0, 1920, 1040};
  // Going by the expected heights, the frame takes 20 + 2 = 22 pixels of height.
  options.frame = {2, 20, 2, 2};
  WindowFixture f(options);
  GameWindow& sub = f.engine->windows[1];
  sub.logicalWidth = 32;
  sub.logicalHeight = 20;
  // The sub-window exists before the drag, so it is resized along with the main window.
  ASSERT_TRUE(createSubWindow(*f.engine, 1));
  // The user drags the right border to 160 wide.
  f.engine->windows.main().handle->setClientSize(160, 48);
  f.pump();
  EXPECT_EQ(f.state(0).width, 160);
  EXPECT_EQ(f.state(0).height, 120);
  EXPECT_EQ(f.engine->windows.main().fit.width, 160);
  EXPECT_EQ(f.engine->windows.main().fit.height, 120);
  // The sub-window keeps the main window's zoom of 2.5.
  EXPECT_EQ(f.state(1).width, 80);
  EXPECT_EQ(f.state(1).height, 50);
  // Dragged far beyond the desktop: the largest client of the game's shape that fits
  // the work area inside the frame (height 1040 - 22 = 1018 leads).
  f.engine->windows.main().handle->setClientSize(4000, 3000);
  f.pump();
  EXPECT_EQ(f.state(0).height, 1018);
  // 1018 * 64 / 48 = 1357.3, truncated.
  EXPECT_EQ(f.state(0).width, 1357);
}

TEST(ScreenModes, MaximiseFitsInsideAndRestoreBringsTheSizeBack) {
  auto options = desktopOf(1920, 1080);
  options.workArea = {0, 0, 1920, 1040};
  WindowFixture f(options);
  f.addLayer("W0/bg", 64, 48, kRed);
  GameWindow& main = f.engine->windows.main();
  // Not allowed (the default): only reported.
  maximiseWindow(*f.engine, 0, false);
  EXPECT_EQ(f.engine->windows.events.maximiseRequest, 1);
  EXPECT_FALSE(f.state(0).maximized);
  main.maximiseAllowed = true;
  maximiseWindow(*f.engine, 0, false);
  f.frame();
  auto s = f.state(0);
  EXPECT_TRUE(s.maximized);
  EXPECT_TRUE(s.resizable);  // a temporary sizing border
  EXPECT_TRUE(f.engine->windows.maximised);
  // 1920 x 1040 client, fitted inside by height: 1386 x 1040 at x = 267.
  EXPECT_EQ(main.fit.width, 1386);
  EXPECT_EQ(main.fit.height, 1040);
  EXPECT_EQ(main.fit.offsetX, 267);
  // Column 266 is the last black one left of the picture, 267 the first red.
  EXPECT_EQ(f.shown(0, 266, 500) & kRgb, 0u);
  EXPECT_EQ(f.shown(0, 267, 500) & kRgb, kRed & kRgb);
  // The desktop restores it.
  main.handle->restore();
  f.frame();
  s = f.state(0);
  EXPECT_FALSE(s.maximized);
  EXPECT_FALSE(s.resizable);
  EXPECT_FALSE(f.engine->windows.maximised);
  EXPECT_EQ(s.width, 64);
  // The fit shrinks back to the 64-pixel client.
  EXPECT_EQ(main.fit.width, 64);
}

TEST(ScreenModes, AUserMaximiseThatIsNotAllowedIsUndone) {
  WindowFixture f(desktopOf(800, 600));
  f.engine->windows.main().handle->maximize();  // the desktop's maximise box
  f.pump();
  EXPECT_EQ(f.engine->windows.events.maximiseRequest, 1);
  // The maximise is not allowed, so the window returns to its 64-pixel width and only a request is
  // counted.
  EXPECT_FALSE(f.state(0).maximized);
  EXPECT_EQ(f.state(0).width, 64);
}

TEST(ScreenModes, CaptionDoubleClickAsksForFullScreenOnlyWithTheSwitch) {
  for (bool on : {false, true}) {
    // A fresh fixture for each setting; the caption double-click is counted only when the machine
    // setting is on.
    WindowFixture f(desktopOf(800, 600));
    f.engine->settings.machine.captionDoubleClickFullscreen = on;
    platform::Event click;
    click.type = platform::EventType::CaptionDoubleClick;
    click.window = 0;
    f.control->queueEvent(click);
    f.pump();
    EXPECT_EQ(f.engine->windows.events.captionDoubleClick, on ? 1 : 0);
  }
}

}  // namespace
}  // namespace vx::testing
