// WINDOW, WINDOW_HIDE and WINDOW_INFO run from compiled scripts on the headless
// desktop: their messages, sub-windows with their own display sets, the window
// queries, the full-screen switch and the drag layer.
#include <gtest/gtest.h>

#include <cstring>

#include "app/ScreenModes.h"
#include "app/WindowDrag.h"
#include "app/WindowFixture.h"
#include "messages/MessageNumbers.h"
#include "platform/headless/Headless.h"
#include "support/ScriptHarness.h"

namespace vx::script::testing {
namespace {

// Masks off the alpha byte, so pixel checks compare colour channels only.
constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A script harness whose engine has a 64 x 48 main window and a compositor; numbered
// reports are collected.
struct WindowHarness {
  WindowHarness() {
    Engine& e = *h.engine;
    // The process records a 1920 x 1080 desktop, which the full-screen tests below fill.
    e.process.desktopWidth = 1920;
    e.process.desktopHeight = 1080;
    vx::testing::openMainWindow(e, 64, 48);
    control = platform::headlessControl(e.platform);
  }
  bool load(const std::string& source) {
    if (!h.load(source)) return false;
    // The hook is set after the script has loaded, so `reported` holds only reports made while
    // frames run.
    h.engine->messages.onReport = [this](int number, std::string_view) {
      reported.push_back(number);
    };
    return true;
  }
  ObjectNode* addLayer(const std::string& path, int width, int height, uint32_t argb, int x = 0,
                       int y = 0, bool isSet = false) {
    return vx::testing::addSolidLayer(*h.engine, path, width, height, argb, x, y, isSet);
  }
  // Script frames, each followed by the window events, composition and presentation.
  void frames(int n) {
    // Stops as soon as the script has aborted, so no further frame runs.
    for (int i = 0; i < n && !h.aborted(); ++i) {
      h.frames(1);
      platform::Event event;
      while (h.engine->platform.pollEvent(event)) handleWindowEvent(*h.engine, event);
      ASSERT_TRUE(composeWindows(*h.engine));
      ASSERT_TRUE(presentWindows(*h.engine));
    }
  }
  uint32_t shown(int window, int x, int y) {
    return vx::testing::presentedPixel(*control, window, x, y);
  }
  platform::HeadlessWindowState state(int window) {
    return vx::testing::windowState(*control, window);
  }

  ScriptHarness h;
  platform::HeadlessControl* control = nullptr;
  std::vector<int> reported;
};

TEST(WindowCommands, ArgumentErrorsStopTheScript) {
  struct Case {
    const char* what;
    const char* line;
    int message;
  } cases[] = {
      {"a new window needs a title", "WINDOW window=2, width=100", msg::kNewWindowWithoutTitle},
      {"the main window cannot be hidden", "WINDOW_HIDE window=0", msg::kHideMainWindow},
      {"nothing goes just behind the main window but others", "WINDOW window=0, z_order=3",
       msg::kBadWindowArgument},
      {"the main window's close modes are 0 ... 2", "WINDOW window=0, close_mode=3",
       msg::kBadWindowArgument},
      {"a display set must exist", "WINDOW window=0, layer_set=\"nothing/\"", msg::kLayerMissing},
      {"an icon layer must exist", "WINDOW window=0, icon=\"nothing\"", msg::kLayerMissing},
  };
  // Each line must abort before `after = 1`, so global 0 stays 0, and exactly that case's numbered
  // message is reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh harness for each case keeps one abort from affecting the next.
    WindowHarness w;
    ASSERT_TRUE(w.load(std::string("global int after\n*SYSTEM_START\n") + c.line +
                       "\nafter = 1\nWAIT 1\n"));
    w.frames(2);
    EXPECT_TRUE(w.h.aborted());
    EXPECT_EQ(w.reported, (std::vector<int>{c.message}));
    EXPECT_EQ(w.h.var(0), 0);
  }
}

TEST(WindowCommands, AnEmptyDisplaySetShowsTheBoxAndEndsTheRun) {
  WindowHarness w;
  // The set is built straight in the layer tree with a 0 x 0 record.
  ObjectNode* set = w.h.engine->trees.layers.create("W0/empty", true, 1);
  Layer& layer = makeLayerRecord(*set);
  layer.width = layer.height = 0;
  ASSERT_TRUE(
      w.load("global int after\n*SYSTEM_START\nWINDOW window=0, layer_set=\"empty/\"\nafter = "
             "1\nWAIT 1\n"));
  w.frames(2);
  EXPECT_TRUE(w.h.aborted());
  EXPECT_EQ(w.h.var(0), 0);
  ASSERT_EQ(w.control->boxesShown().size(), 1u);
  EXPECT_EQ(w.control->boxesShown()[0],
            "サイズが 0x0 のレイヤセットを表示対象に指定することは出来ません。");
  // The failed command leaves window 0 showing the layer tree's top node.
  EXPECT_EQ(w.h.engine->windows.main().displaySet, &w.h.engine->trees.layers.top());
}

TEST(WindowCommands, ASubWindowShowsItsOwnSetAndAnswersItsQueries) {
  WindowHarness w;
  w.addLayer("W0/bg", 64, 48, kRed);
  // The sub-window's set lies outside the screen's picture.
  ObjectNode* pane = w.addLayer("W0/pane", 20, 10, 0, 1000, 0, true);
  w.addLayer("W0/pane/dot", 20, 10, kBlue);
  ASSERT_NE(pane, nullptr);
  // Globals are numbered in declaration order: before 0, exists 1, width 2, cw 3, shown 4, x 5,
  // title 6, full 7, hidden 8.
  ASSERT_TRUE(w.load(
      "global int before\nglobal int exists\nglobal int width\nglobal int cw\nglobal int shown\n"
      "global int x\nglobal string title\nglobal int full\nglobal int hidden\n*SYSTEM_START\n"
      "WINDOW_INFO window=1, result=before, exists=1\n"
      "WINDOW_INFO window=1, result=width, width=1\n"
      "WINDOW window=1, title=\"サブ\", width=40, height=20, layer_set=\"pane/\", x=300, y=200\n"
      "WINDOW_INFO window=1, result=exists, exists=1\n"
      "WINDOW_INFO window=1, result=width, width=1\n"
      "WINDOW_INFO window=1, result=cw, client_width=1\n"
      "WINDOW_INFO window=1, result=shown, visible=1\n"
      "WINDOW_INFO window=1, result=x, x=1\n"
      "WINDOW_INFO window=1, result=title, title=1\n"
      "WINDOW_INFO window=0, result=full, fullscreen=1\n"
      "WAIT 1\n"
      "WINDOW_HIDE window=1\n"
      "WINDOW_INFO window=1, result=hidden, visible=1\n"
      "WAIT 1\n"));
  // One frame runs up to the first WAIT 1, so window 1 is created and still visible.
  w.frames(1);
  ASSERT_FALSE(w.h.aborted()) << w.h.lastMessage();
  EXPECT_EQ(w.h.var(0), 0);   // no window 1 yet: only existence answers
  EXPECT_EQ(w.h.var(2), 40);  // ... so `width` was set only after creation
  EXPECT_EQ(w.h.var(1), 1);
  EXPECT_EQ(w.h.var(3), 40);
  EXPECT_EQ(w.h.var(4), 1);
  EXPECT_EQ(w.h.var(5), 300);
  // The global holds Shift_JIS bytes, so the expected title is converted from UTF-8.
  EXPECT_EQ(w.h.text(6), sjis::fromUtf8("サブ").value());
  EXPECT_EQ(w.h.var(7), 0);
  auto s = w.state(1);
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.title, "サブ");
  EXPECT_EQ(s.className, "vextal_sub_1");
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.x, 300);
  // Window 1 shows the pane set, scaled 2x into its 40 x 20 client; window 0 the screen.
  EXPECT_EQ(w.shown(1, 0, 0) & kRgb, kBlue & kRgb);
  EXPECT_EQ(w.shown(1, 39, 19) & kRgb, kBlue & kRgb);
  EXPECT_EQ(w.shown(0, 10, 10) & kRgb, kRed & kRgb);
  // The second frame runs WINDOW_HIDE and the query after it.
  w.frames(1);
  EXPECT_EQ(w.h.var(8), 0);
  EXPECT_FALSE(w.state(1).visible);
}

TEST(WindowCommands, SettingsAppliedInOrder) {
  WindowHarness w;
  ASSERT_TRUE(
      w.load("global int alpha\nglobal int lw\nglobal int cw\nglobal int ch\n*SYSTEM_START\n"
             "WINDOW window=2, title=\"\", alpha=128, z_order=1, flash_count=3, allow_maximise=1, "
             "close_mode=3\n"
             "WINDOW window=0, z_order=2, resizable=1, display_width=128\n"
             "WINDOW_INFO window=2, result=alpha, alpha=1\n"
             "WINDOW_INFO window=2, result=lw, width=1\n"
             "WINDOW_INFO window=0, result=cw, client_width=1\n"
             "WINDOW_INFO window=0, result=ch, client_height=1\n"
             "WAIT 1\n"));
  w.frames(1);
  ASSERT_FALSE(w.h.aborted()) << w.h.lastMessage();
  EXPECT_EQ(w.h.var(0), 128);
  EXPECT_EQ(w.h.var(1), 128);  // a new window without a size is 128 x 128
  EXPECT_EQ(w.h.var(2), 128);
  // display_width=128 is twice 64, so the height doubles too: 48 * 2 = 96.
  EXPECT_EQ(w.h.var(3), 96);
  auto s2 = w.state(2);
  EXPECT_EQ(s2.title, " ");  // an empty title is one space
  EXPECT_TRUE(s2.topmost);
  EXPECT_EQ(s2.flashCount, 1);
  EXPECT_FLOAT_EQ(s2.opacity, 1.0f);  // the alpha is kept, not applied
  EXPECT_TRUE(w.h.engine->windows[2].maximiseAllowed);
  // close_mode=3 is accepted for window 2, though window 0 takes only 0 ... 2.
  EXPECT_EQ(w.h.engine->windows[2].closeMode, GameWindow::CloseMode::CloseKeepRunning);
  EXPECT_TRUE(w.state(0).resizable);
  // Window 2 is kept on top; window 0 went to the bottom.
  EXPECT_EQ(w.control->zOrder(), (std::vector<int>{2, 0}));
}

TEST(WindowCommands, FullScreenAndBackFromAScript) {
  WindowHarness w;
  w.addLayer("W0/bg", 64, 48, kRed);
  ASSERT_TRUE(w.load(
      "global int full\nglobal int back\n*SYSTEM_START\n"
      "WINDOW window=0, fullscreen=1\nWINDOW_INFO window=0, result=full, fullscreen=1\nWAIT 1\n"
      "WINDOW window=0, fullscreen=0\nWINDOW_INFO window=0, result=back, fullscreen=1\nWAIT 1\n"));
  // The first frame stops at the first WAIT, so only `full` has been set.
  w.frames(1);
  EXPECT_EQ(w.h.var(0), 1);
  EXPECT_TRUE(w.state(0).fullscreen);
  // 1920 x 1080 with the default scaling (fit inside): 1440 x 1080 at x = 240.
  EXPECT_EQ(w.shown(0, 239, 500) & kRgb, 0u);
  EXPECT_EQ(w.shown(0, 240, 500) & kRgb, kRed & kRgb);
  EXPECT_EQ(w.shown(0, 1679, 1079) & kRgb, kRed & kRgb);
  EXPECT_EQ(w.shown(0, 1680, 1079) & kRgb, 0u);
  // The second frame runs the switch back to windowed and its query.
  w.frames(1);
  EXPECT_EQ(w.h.var(1), 0);
  EXPECT_FALSE(w.state(0).fullscreen);
  EXPECT_EQ(w.state(0).width, 64);
}

TEST(WindowCommands, TheDragLayerStartsAMoveOnlyOnDrawnPixels) {
  WindowHarness w;
  // A 20 x 10 handle at 8, 4: its left half drawn, its right half transparent.
  ObjectNode* handle = w.addLayer("W0/handle", 20, 10, 0, 8, 4);
  Layer& layer = *layerOf(handle);
  // With hasAlpha set, the pixels' alpha decides which ones count as drawn.
  layer.hasAlpha = true;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) layer.source->setArgb(x, y, x < 10 ? 0xFF102030u : 0x00808080u);
  ASSERT_TRUE(
      w.load("*SYSTEM_START\nWINDOW window=0, drag_layer=\"handle\"\nWAIT 1\n"
             "WINDOW window=0, drag_layer=\"\"\nWAIT 1\n"));
  w.frames(1);
  ASSERT_FALSE(w.h.aborted()) << w.h.lastMessage();
  EXPECT_TRUE(w.state(0).hasDragTest);
  struct Case {
    int x, y;
    bool drags;
  } cases[] = {{8, 4, true},    {17, 13, true}, {18, 4, false},
               {27, 13, false}, {7, 4, false},  {8, 14, false}};
  for (const auto& c : cases)
    EXPECT_EQ(w.control->dragTest(0, c.x, c.y), c.drags) << c.x << "," << c.y;
  // A left press on the handle starts a move instead of a click.
  platform::Event press;
  press.type = platform::EventType::MouseButtonDown;
  press.window = 0;
  press.button = 1;
  press.x = 9;
  press.y = 5;
  // The press lands at 9, 5, on a drawn pixel.
  w.control->queueEvent(press);
  platform::Event delivered;
  // The next event polled is the drag start, not the button press.
  ASSERT_TRUE(w.h.engine->platform.pollEvent(delivered));
  EXPECT_EQ(delivered.type, platform::EventType::WindowDragStarted);
  EXPECT_EQ(w.state(0).dragStarts, 1);
  // Twice as large on the screen, the same layer pixels answer.
  ASSERT_TRUE(setFullScreen(*w.h.engine, true) == 1);
  const DisplayFit& fit = w.h.engine->windows.main().fit;
  // Fitted at 1440 x 1080 from x = 240, layer pixel 8, 4 maps to 240 + 8 * 1440 / 64 = 420 and 0 +
  // 4 * 1080 / 48 = 90.
  EXPECT_TRUE(dragLayerHit(*w.h.engine, w.h.engine->windows.main(),
                           fit.offsetX + 8 * fit.width / 64, fit.offsetY + 4 * fit.height / 48));
  // offsetX - 1 = 239 lies on the black border left of the picture.
  EXPECT_FALSE(dragLayerHit(*w.h.engine, w.h.engine->windows.main(), fit.offsetX - 1, 100));
  // An empty name removes the test.
  w.frames(1);
  EXPECT_FALSE(w.state(0).hasDragTest);
}

}  // namespace
}  // namespace vx::script::testing
