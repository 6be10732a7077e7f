// The menu commands and TRAY_ICON run from compiled scripts on the headless desktop,
// through whole frames: the messages of MENU, MENU_INFO, pop-up menus opened at the
// end of a frame and answered by scripted choices, the menu bar of WINDOW, the
// full-screen menu bar, and the notification-area icon.
#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "app/Startup.h"
#include "app/WindowFixture.h"
#include "messages/MessageNumbers.h"
#include "platform/headless/Headless.h"
#include "support/GoldenPng.h"
#include "support/ScriptHarness.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::script::testing {
namespace {

using platform::Event;
using platform::EventType;

// Wraps a ScriptHarness with a 1920x1080 desktop and a 160x120 main window whose pacer and play
// clocks are started. It keeps the headless control for queuing events and for reading what the
// platform showed.
struct MenuHarness {
  MenuHarness() {
    Engine& e = *h.engine;
    e.process.desktopWidth = 1920;
    e.process.desktopHeight = 1080;
    vx::testing::openMainWindow(e, 160, 120);
    e.pacer.start();
    e.playClocks.reset();
    control = platform::headlessControl(e.platform);
  }
  // The script then waits for good, so that no frame runs past its end.
  bool load(const std::string& source) {
    if (!h.load(source + "\nWAIT 100000\n")) return false;
    // The hook is set only after a successful load, so reported lists, in order, the numbers of
    // messages reported while frames run.
    h.engine->messages.onReport = [this](int number, std::string_view) {
      reported.push_back(number);
    };
    return true;
  }
  // Whole frames (events, scripts, drawing, the pop-up of step 13); `events` are
  // delivered before the first of them.
  void frames(int n, std::vector<Event> events = {}) {
    // All events are queued up front, so they are all polled at the start of the first frame.
    for (const Event& event : events) control->queueEvent(event);
    // Frames stop early once the script has aborted, or when runFrame returns non-zero.
    for (int i = 0; i < n && !h.aborted(); ++i) {
      Event event;
      while (h.engine->platform.pollEvent(event)) handleWindowEvent(*h.engine, event);
      if (runFrame(*h.engine, {}) != 0) return;
    }
  }

  ScriptHarness h;
  platform::HeadlessControl* control = nullptr;
  std::vector<int> reported;
};

// Builds a scripted answer for a pop-up, with the command in key and window -1 tying it to no
// window. An answer of 0, or a command that cannot be chosen, makes MENU_COMMAND read 0.
Event choose(uint32_t command) {
  Event e;
  e.type = EventType::MenuChoiceQueued;
  e.window = -1;
  e.key = static_cast<int>(command);
  return e;
}

// Builds a command chosen from window 0's menu bar, with the command in key.
Event barChoice(uint32_t command) {
  Event e;
  e.type = EventType::MenuCommand;
  e.window = 0;
  e.key = static_cast<int>(command);
  return e;
}

// A mouse move. A pop-up opens at the last mouse position, as the 40,30 check below shows.
Event mouseAt(int x, int y) {
  Event e;
  e.type = EventType::MouseMove;
  e.x = x;
  e.y = y;
  return e;
}

// The pop-up menu "M0/pop/" with Save (11), a disabled Load (12), a separator, a
// checked Fast (13) and a submenu Size with Small (21); it opens in frame 2.
constexpr const char* kPopupMenu =
    "MENU name=\"pop/\", text=\"Pop\", order=1\n"
    "MENU name=\"pop/save\", text=\"Save\", order=1, command=11\n"
    "MENU name=\"pop/load\", text=\"Load\", order=2, command=12, enabled=0\n"
    "MENU name=\"pop/line\", text=\"\", order=3\n"
    "MENU name=\"pop/fast\", text=\"Fast\", order=4, command=13, checked=1\n"
    "MENU name=\"pop/size/\", text=\"Size\", order=5\n"
    "MENU name=\"pop/size/small\", text=\"Small\", order=1, command=21\n";

TEST(MenuCommands, NewItemsNeedTextAndOrder) {
  struct Case {
    const char* line;
    int message;
  } cases[] = {
      {"MENU name=\"a\", text=\"A\"", msg::kNoOrderForNewLayer},
      {"MENU name=\"a\", order=1", msg::kNewMenuItemWithoutText},
      {"MENU name=\"none/a\", text=\"A\", order=1", msg::kMissingSet},
  };
  // Each case runs one MENU line in a fresh harness and must abort with exactly one message: a new
  // item without order, a new item without text, or an item whose set "none/" does not exist.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MenuHarness f;
    ASSERT_TRUE(f.load(c.line));
    f.frames(1);
    EXPECT_TRUE(f.h.aborted());
    EXPECT_EQ(f.reported, std::vector<int>{c.message});
  }
}

TEST(MenuCommands, InfoReadsEveryFieldAndClearsForAMissingItem) {
  MenuHarness f;
  // Tracing the script: order=10 followed by order-=3 reads 7. enabled=5 reads 5, and
  // command=70000 reads whole. The missing "b" clears missing from 7 to 0, and a real result gets
  // 1.0. order-=7 on 7 would give 0 and is raised to 1. When several fields are asked for, exists
  // is the one read.
  ASSERT_TRUE(f.load(
      "global int exists = 0\nglobal int order = 0\nglobal int shown = 9\nglobal int enabled = 0\n"
      "global int checked = 0\nglobal int command = 0\nglobal string text = \"\"\n"
      "global int missing = 7\nglobal real realExists = 0\nglobal int own = 0\n"
      "global int first = 0\n"
      "MENU name=\"a\", text=\"Alpha\", order=10, visible=0, enabled=5, checked=1, "
      "command=70000\n"
      "MENU name=\"a\", order-=3\n"
      "MENU_INFO result=exists, name=\"a\", exists=1\n"
      "MENU_INFO result=order, name=\"a\", order=1\n"
      "MENU_INFO result=shown, name=\"a\", visible=1\n"
      "MENU_INFO result=enabled, name=\"a\", enabled=1\n"
      "MENU_INFO result=checked, name=\"a\", checked=1\n"
      "MENU_INFO result=command, name=\"a\", command=1\n"
      "MENU_INFO result=text, name=\"a\", text=1\n"
      "MENU_INFO result=missing, name=\"b\", exists=1\n"
      "MENU_INFO result=realExists, name=\"a\", exists=1\n"
      "MENU name=\"a\", order-=7\n"
      "MENU_INFO result=own, name=\"a\", order=1\n"
      "MENU_INFO result=first, name=\"a\", text=1, command=1, exists=1\n"));
  f.frames(1);
  ASSERT_TRUE(f.reported.empty()) << f.h.lastMessage();
  EXPECT_EQ(f.h.var(0), 1);
  EXPECT_EQ(f.h.var(1), 7);
  // visible=0 given at creation reads back as 0.
  EXPECT_EQ(f.h.var(2), 0);
  EXPECT_EQ(f.h.var(3), 5);
  EXPECT_EQ(f.h.var(4), 1);
  EXPECT_EQ(f.h.var(5), 70000);
  EXPECT_EQ(f.h.text(6), "Alpha");
  EXPECT_EQ(f.h.var(7), 0);
  EXPECT_EQ(f.h.real(8), 1.0);
  EXPECT_EQ(f.h.var(9), 1) << "subtracting an item's own key gives 1";
  EXPECT_EQ(f.h.var(10), 1) << "exists comes before command and text";
}

TEST(MenuCommands, DeleteRemovesASetWithEverythingBelowIt) {
  MenuHarness f;
  ASSERT_TRUE(f.load(std::string(kPopupMenu) +
                     "global int set = 0\nglobal int child = 0\nglobal int other = 0\n"
                     "MENU name=\"keep\", text=\"Keep\", order=2\n"
                     "MENU_DELETE name=\"pop/\"\n"
                     "MENU_DELETE name=\"nothing\"\n"
                     "MENU_INFO result=set, name=\"pop/\", exists=1\n"
                     "MENU_INFO result=child, name=\"pop/size/small\", exists=1\n"
                     "MENU_INFO result=other, name=\"keep\", exists=1\n"));
  // MENU_DELETE of "pop/" takes Size and Small with it. Deleting "nothing" reports no message, and
  // the sibling "keep" survives.
  f.frames(1);
  EXPECT_TRUE(f.reported.empty()) << f.h.lastMessage();
  EXPECT_EQ(f.h.var(0), 0);
  EXPECT_EQ(f.h.var(1), 0);
  EXPECT_EQ(f.h.var(2), 1);
}

TEST(MenuCommands, APopupChoiceReachesMenuCommandOnTheNextFrame) {
  MenuHarness f;
  ASSERT_TRUE(f.load(std::string(kPopupMenu) + "global int before = -1\nglobal int after = -1\n"
                                               "WAIT 1\n"
                                               "MENU_POPUP name=\"pop/\", open=1\n"
                                               "before = MENU_COMMAND\n"
                                               "WAIT 1\n"
                                               "after = MENU_COMMAND\n"));
  // The mouse is placed in the first frame, while the script is held in WAIT 1.
  f.frames(1, {mouseAt(40, 30)});
  // choose(21) is queued before frame 2, in which MENU_POPUP runs. The pop-up opens at the end of
  // that frame and takes the queued answer, and Small's 21 reaches MENU_COMMAND one frame later.
  f.frames(3, {choose(21)});
  ASSERT_TRUE(f.reported.empty()) << f.h.lastMessage();
  EXPECT_EQ(f.h.var(0), 0) << "the pop-up opens only at the end of the frame";
  EXPECT_EQ(f.h.var(1), 21);
  const auto& popups = f.control->popupsOpened();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].x, 40);
  EXPECT_EQ(popups[0].y, 30);
  // Only the top level is listed: Small sits in the submenu behind Size, while the disabled Load
  // and the separator still appear.
  EXPECT_EQ(popups[0].labels, (std::vector<std::string>{"Save", "Load", "", "Fast", "Size"}));
}

TEST(MenuCommands, ChoosingNothingOrADisabledItemPostsZero) {
  // 0 chooses nothing, 12 is the disabled Load and 99 matches no item. In each case the 5 the
  // script stored is replaced by 0.
  for (uint32_t answer : {0u, 12u, 99u}) {
    SCOPED_TRACE(answer);
    MenuHarness f;
    ASSERT_TRUE(f.load(std::string(kPopupMenu) + "global int after = -1\n"
                                                 "MENU_COMMAND = 5\n"
                                                 "MENU_POPUP name=\"pop/\", open=1\n"
                                                 "WAIT 1\n"
                                                 "after = MENU_COMMAND\n"));
    f.frames(2, {choose(answer)});
    EXPECT_EQ(f.h.var(0), 0);
  }
}

TEST(MenuCommands, PopupNeedsOpenOneAndAnExistingSet) {
  // A missing open, open=2 and a set that does not exist each do nothing: no message is reported
  // and no pop-up opens.
  for (const char* line : {"MENU_POPUP name=\"pop/\"", "MENU_POPUP name=\"pop/\", open=2",
                           "MENU_POPUP name=\"other/\", open=1"}) {
    SCOPED_TRACE(line);
    MenuHarness f;
    ASSERT_TRUE(f.load(std::string(kPopupMenu) + line + "\n"));
    f.frames(2);
    EXPECT_TRUE(f.reported.empty()) << f.h.lastMessage();
    EXPECT_TRUE(f.control->popupsOpened().empty());
  }
}

// The menu command a script reads is the low word the window's command message holds.
TEST(MenuCommands, TheMenuBarOfWindowChoosesItsEnabledItems) {
  MenuHarness f;
  ASSERT_TRUE(f.load(std::string(kPopupMenu) +
                     "MENU name=\"pop/big\", text=\"Big\", order=6, command=65538\n"
                     "WINDOW window=0, menu=\"pop/\"\n"));
  f.frames(1);
  ASSERT_TRUE(f.reported.empty()) << f.h.lastMessage();
  platform::HeadlessWindowState s = vx::testing::windowState(*f.control, 0);
  EXPECT_EQ(s.menuBar, (std::vector<std::string>{"Save", "Load", "", "Fast", "Size", "Big"}));
  int left = 0, top = 0, right = 0, bottom = 0;
  f.h.engine->windows.main().handle->frameExtents(left, top, right, bottom);
  EXPECT_GT(top, 0) << "the bar takes its room above the client area";

  // Fast (13) is enabled and sets lastMenuCommand. Load (12) is disabled and leaves it at 13.
  f.frames(1, {barChoice(13)});
  EXPECT_EQ(f.h.engine->windows.events.lastMenuCommand, 13);
  f.frames(1, {barChoice(12)});
  EXPECT_EQ(f.h.engine->windows.events.lastMenuCommand, 13) << "Load is disabled";
  f.frames(1, {barChoice(65538)});
  EXPECT_EQ(f.h.engine->windows.events.lastMenuCommand, 2);
}

TEST(MenuCommands, WindowMenuMustExistAndAnEmptyPathRemovesIt) {
  MenuHarness f;
  ASSERT_TRUE(f.load(std::string(kPopupMenu) + "WINDOW window=0, menu=\"pop/\"\n"
                                               "WAIT 1\n"
                                               "WINDOW window=0, menu=\"\"\n"
                                               "WAIT 1\n"
                                               "WINDOW window=0, menu=\"none/\"\n"));
  // The three frames run the three WINDOW lines in turn: the bar appears, an empty path removes
  // it, and the missing "none/" reports kLayerMissing once.
  f.frames(1);
  EXPECT_FALSE(vx::testing::windowState(*f.control, 0).menuBar.empty());
  f.frames(1);
  EXPECT_TRUE(vx::testing::windowState(*f.control, 0).menuBar.empty());
  f.frames(1);
  EXPECT_EQ(f.reported, std::vector<int>{msg::kLayerMissing});
}

TEST(MenuCommands, TheFullScreenBarShowsWhileTheMouseIsInTheTopStrip) {
  MenuHarness f;
  // With fullscreen=1 the bar becomes an overlay that shows only while the mouse is near the top.
  ASSERT_TRUE(f.load(std::string(kPopupMenu) + "WINDOW window=0, menu=\"pop/\", fullscreen=1\n"));
  f.frames(1, {mouseAt(50, 300)});
  ASSERT_TRUE(f.h.engine->windows.fullscreen);
  EXPECT_FALSE(vx::testing::windowState(*f.control, 0).menuBarOverlay);
  // y 5 lies in the top strip, while y 300 and y 200 lie below it. The exact height of the strip
  // is not checked.
  f.frames(1, {mouseAt(50, 5)});
  EXPECT_TRUE(vx::testing::windowState(*f.control, 0).menuBarOverlay);
  EXPECT_TRUE(f.h.engine->menus.fullscreenBarShown);
  f.frames(1, {mouseAt(50, 200)});
  EXPECT_FALSE(vx::testing::windowState(*f.control, 0).menuBarOverlay);
}

TEST(TrayIcon, AWrongSizedLayerShowsTheBoxThenTheProgramsIcon) {
  MenuHarness f;
  vx::testing::addSolidLayer(*f.h.engine, "W0/big", 32, 32, 0xFF00FF00u);
  vx::testing::addSolidLayer(*f.h.engine, "W0/small", 16, 16, 0xFF00FF00u);
  ASSERT_TRUE(
      f.load("TRAY_ICON show=1, tip=\"Game\", layer=\"big\"\n"
             "WAIT 1\n"
             "TRAY_ICON show=1, layer=\"small\"\n"
             "WAIT 1\n"
             "TRAY_ICON show=1\n"));
  // The 32x32 layer is refused with a box naming the 16x16 size. The icon is still shown with the
  // program's own icon (width 0), the tip is kept and the script goes on.
  f.frames(1);
  ASSERT_EQ(f.control->boxesShown().size(), 1u);
  EXPECT_NE(f.control->boxesShown()[0].find("ICON ERR."), std::string::npos);
  EXPECT_NE(f.control->boxesShown()[0].find("16x16"), std::string::npos);
  platform::HeadlessTrayState tray = f.control->trayState();
  EXPECT_TRUE(tray.shown);
  EXPECT_EQ(tray.iconWidth, 0) << "the program's own icon";
  EXPECT_EQ(tray.tip, "Game");
  EXPECT_FALSE(f.h.aborted());

  f.frames(1);
  tray = f.control->trayState();
  EXPECT_EQ(tray.adds, 1);
  EXPECT_EQ(tray.changes, 1) << "a second TRAY_ICON changes the icon";
  EXPECT_EQ(tray.iconWidth, 16);
  EXPECT_EQ(tray.tip, "Game") << "the tip stays until a new one is given";

  f.frames(1);
  EXPECT_EQ(f.control->trayState().iconWidth, 0) << "no layer: the program's own icon again";
}

TEST(TrayIcon, MissingLayerChangesNothingAndLongTipsAreCut) {
  MenuHarness f;
  const std::string tip(70, 't');
  ASSERT_TRUE(
      f.load("TRAY_ICON show=1, layer=\"nothing\"\n"
             "WAIT 1\n"
             "TRAY_ICON show=1, tip=\"" +
             tip + "\"\n"));
  // A layer that does not exist leaves the icon hidden, and a 70-character tip is cut to 63.
  f.frames(1);
  EXPECT_FALSE(f.control->trayState().shown);
  f.frames(1);
  EXPECT_EQ(f.control->trayState().tip, std::string(63, 't'));
}

TEST(TrayIcon, TheIconsMenuOpensOnAClickAndTheIconGoesAtShutdown) {
  MenuHarness f;
  ASSERT_TRUE(f.load(std::string(kPopupMenu) + "global int after = -1\n"
                                               "TRAY_ICON show=1, menu=\"pop/\"\n"
                                               "WAIT 2\n"
                                               "after = MENU_COMMAND\n"));
  f.frames(1);
  // The tray menu lists the set's top level only, in the same form as a pop-up.
  EXPECT_EQ(f.control->trayState().menu,
            (std::vector<std::string>{"Save", "Load", "", "Fast", "Size"}));
  Event click;
  click.type = EventType::TrayClicked;
  click.window = -1;
  click.button = 3;
  // choose(11) is queued before the click, so the pop-up that button 3 opens on the icon answers
  // Save. After WAIT 2 the script reads 11.
  f.frames(2, {choose(11), click});
  EXPECT_EQ(f.control->popupsOpened().size(), 1u);
  EXPECT_EQ(f.h.var(0), 11);

  // shutdown removes the icon, and exactly one removal is counted.
  shutdown(*f.h.engine);
  EXPECT_FALSE(f.control->trayState().shown);
  EXPECT_EQ(f.control->trayState().removals, 1);
}

TEST(TrayIcon, WithoutATrayHostTheIconIsOnlyNotedInTheDebugLog) {
  MenuHarness f;
  test::TemporaryGameDirectory game;
  // attach points the engine's files, debuglog.txt among them, at the temporary directory, where
  // readFile can read them.
  game.attach(*f.h.engine);
  // With no notification-area host, TRAY_ICON neither shows the icon nor reports a message nor
  // aborts the script.
  f.control->setTrayHost(false);
  ASSERT_TRUE(f.load("TRAY_ICON show=1\nWAIT 1\nTRAY_ICON show=1, tip=\"again\"\n"));
  f.frames(2);
  EXPECT_TRUE(f.reported.empty()) << f.h.lastMessage();
  EXPECT_FALSE(f.h.aborted());
  EXPECT_FALSE(f.control->trayState().shown);
  const std::vector<uint8_t> log = game.readFile("debuglog.txt");
  const std::string text(log.begin(), log.end());
  const std::string note = "no notification-area host";
  ASSERT_NE(text.find(note), std::string::npos);
  // The first and last matches fall at the same place, so the two TRAY_ICON calls note the missing
  // host only once.
  EXPECT_EQ(text.find(note), text.rfind(note)) << "noted once";
}

TEST(MenuCommands, AnOpenPopupShowsInTheCapture) {
  MenuHarness f;
  // A solid layer fills the whole 160x120 window, so the pop-up is drawn against a known
  // background.
  vx::testing::addSolidLayer(*f.h.engine, "W0/back", 160, 120, 0xFF3060A0u);
  ASSERT_TRUE(f.load(std::string(kPopupMenu) + "MENU_POPUP name=\"pop/\", open=1\n"));
  // The pop-up opens at 30,20 and is answered with 0 in the same frame, and the image presented
  // for that frame still holds it.
  f.frames(1, {mouseAt(30, 20), choose(0)});
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(f.control->lastPresented(0, pixels, width, height));
  // Rows are width times 4 bytes, and compareWithGolden returns an empty string on a match.
  EXPECT_EQ(test::compareWithGolden("app/golden/popup-menu.png", pixels.data(), width, height,
                                    size_t(width) * 4),
            "");
}

}  // namespace
}  // namespace vx::script::testing
