// The SDL backend on a real (or virtual X) display. Skipped without DISPLAY; CTest
// runs this suite under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlTestHooks.h"

namespace vx::platform {
namespace {

// Skips the whole suite when there is no X display or when createSdlPlatform returns null, so
// headless machines pass instead of failing.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    platform_ = createSdlPlatform();
    if (!platform_) GTEST_SKIP() << "SDL video cannot start on this display";
  }
  // Discards pending events so that the creation, resize or fullscreen events of earlier steps do
  // not reach the checks that follow. The cap of 1000 ends the loop even if events keep arriving.
  void drain() {
    Event event;
    for (int i = 0; i < 1000 && platform_->pollEvent(event); ++i) {
    }
  }
  std::unique_ptr<Platform> platform_;
};

using SdlWindow = SdlWindowTest;

TEST_F(SdlWindow, PresentsASolidPictureAndReadsItBack) {
  EXPECT_FALSE(platform_->headless());
  auto window = platform_->createWindow(0, WindowConfig{"VEXTAL テスト", 64, 48});
  ASSERT_NE(window, nullptr);
  drain();
  // 32 x 24 of B=0x20, G=0x40, R=0x80, opaque, scaled by 2 onto the whole client.
  std::vector<uint8_t> picture(32 * 24 * 4);
  for (size_t i = 0; i < picture.size(); i += 4) {
    picture[i] = 0x20;
    picture[i + 1] = 0x40;
    picture[i + 2] = 0x80;
    picture[i + 3] = 0xFF;
  }
  // 32 by 24 pixels with a row pitch of 32 * 4 = 128 bytes.
  PictureView view{picture.data(), 32, 24, 32 * 4};
  // An empty destination Rect stands for the whole 64 x 48 client, so each source pixel becomes a
  // 2 x 2 block. Nearest filtering keeps every shown pixel exactly the source colour.
  ASSERT_TRUE(window->present(view, Rect{0, 0, 32, 24}, Rect{}, ScaleFilter::Nearest));
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(sdl::readBackForTest(*window, shown, w, h));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 48);
  // Every client pixel is checked, not just a sample. The alpha byte is not compared.
  for (size_t i = 0; i < shown.size(); i += 4) {
    ASSERT_EQ(shown[i], 0x20) << i;
    ASSERT_EQ(shown[i + 1], 0x40) << i;
    ASSERT_EQ(shown[i + 2], 0x80) << i;
  }
  // A destination in the middle leaves black around it.
  ASSERT_TRUE(window->present(view, Rect{}, Rect{16, 12, 32, 24}, ScaleFilter::Bilinear));
  ASSERT_TRUE(sdl::readBackForTest(*window, shown, w, h));
  // Pixel (0, 0) lies in the border, so blue, green and red are all zero.
  EXPECT_EQ(shown[0] | shown[1] | shown[2], 0);
  // Row 24, column 32: (24 * 64 + 32) * 4 = 6272 bytes in. Offset +2 is the red byte.
  size_t centre = (size_t(24) * w + 32) * 4;
  EXPECT_EQ(shown[centre + 2], 0x80);
}

TEST_F(SdlWindow, ResizesTitlesAndTogglesFullScreen) {
  auto window = platform_->createWindow(0, WindowConfig{"t", 320, 240, -1, -1, true, true});
  ASSERT_NE(window, nullptr);
  // The drain that follows lets the resize events be handled before clientSize is read.
  window->setClientSize(400, 300);
  window->setTitle("タイトル");
  drain();
  int w = 0, h = 0;
  window->clientSize(w, h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_TRUE(window->visible());
  ASSERT_TRUE(window->setFullscreen(true, 0, 0));
  drain();
  EXPECT_TRUE(window->fullscreen());
  // A size that no display mode has makes setFullscreen fail. The window is switched back to a
  // window on the next line.
  EXPECT_FALSE(window->setFullscreen(true, 12345, 777));  // no such display mode
  ASSERT_TRUE(window->setFullscreen(false));
  drain();
  EXPECT_FALSE(window->fullscreen());
  window->setVisible(false);
  EXPECT_FALSE(window->visible());
}

// The window is given id 2, and the events it causes must carry that id, not SDL's own window id.
TEST_F(SdlWindow, PollsEventsAndReportsSystemFacts) {
  auto window = platform_->createWindow(2, WindowConfig{"sub", 100, 80});
  ASSERT_NE(window, nullptr);
  window->setClientSize(120, 90);
  Event event;
  bool sawOurWindow = false;
  // Up to 200 rounds of polling with 5 ms sleeps, about a second, for the window system to deliver
  // any event for window 2. No round may report Quit.
  for (int i = 0; i < 200 && !sawOurWindow; ++i) {
    while (platform_->pollEvent(event)) {
      if (event.window == 2) sawOurWindow = true;
      EXPECT_NE(event.type, EventType::Quit);
    }
    platform_->sleep(5);
  }
  EXPECT_TRUE(sawOurWindow);
  window->warpMouse(10, 12);
  drain();
  int mx = 0, my = 0;
  window->mousePosition(mx, my);
  EXPECT_EQ(mx, 10);
  EXPECT_EQ(my, 12);
  EXPECT_GT(platform_->desktopMode().width, 0);
  EXPECT_GE(platform_->processorCount(), 1);
  uint32_t before = platform_->ticks();
  platform_->sleep(2);
  // Unsigned subtraction gives the elapsed time correctly even if ticks wraps between the two
  // reads.
  EXPECT_GE(uint32_t(platform_->ticks() - before), 2u);
  // The state is indexed by virtual key, so index 0x0D is Return.
  KeyboardState state{};
  platform_->keyboardState(state);  // nothing pressed on a virtual display
  EXPECT_EQ(state[0x0D], 0);
  // The clipboard text is non-ASCII and must come back unchanged.
  EXPECT_TRUE(platform_->setClipboardText("クリップ"));
  EXPECT_EQ(platform_->clipboardText().value_or(""), "クリップ");
}

TEST_F(SdlWindow, TranslatesPushedSdlEvents) {
  auto window = platform_->createWindow(3, WindowConfig{"events", 50, 40});
  ASSERT_NE(window, nullptr);
  drain();
  // The platform's window number (3) differs from SDL's window id, which pushed events must carry.
  const Uint32 id = sdl::windowIdForTest(*window);
  ASSERT_NE(id, 0u);
  // SDL_PushEvent returns 1 only when the event was queued.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  // Returns the next event that is not a window, focus or motion event the desktop may add on its
  // own. It gives up when the queue is empty or after 100 events.
  auto next = [&](Event& event) {
    for (int i = 0; i < 100; ++i) {
      if (!platform_->pollEvent(event)) return false;
      // The desktop may add its own window events; look for the pushed ones.
      if (event.type != EventType::WindowExposed && event.type != EventType::WindowMoved &&
          event.type != EventType::WindowFocusGained && event.type != EventType::WindowFocusLost &&
          event.type != EventType::WindowResized && event.type != EventType::MouseMove)
        return true;
    }
    return false;
  };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
  push(e);
  std::string folder = std::filesystem::temp_directory_path().string();
  // DROPBEGIN, two DROPFILE and DROPCOMPLETE events are expected to come out as one DropFile event
  // holding both paths.
  SDL_Event drop{};
  drop.drop.windowID = id;
  drop.type = SDL_DROPBEGIN;
  push(drop);
  drop.type = SDL_DROPFILE;
  // SDL's drop events hand over a string that the receiver releases with SDL_free, so each path is
  // allocated with SDL_strdup.
  drop.drop.file = SDL_strdup("/no/such/file.png");
  push(drop);
  drop.drop.file = SDL_strdup(folder.c_str());
  push(drop);
  drop.type = SDL_DROPCOMPLETE;
  // The closing event carries no file.
  drop.drop.file = nullptr;
  push(drop);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  push(close);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = id;
  click.button.button = SDL_BUTTON_RIGHT;
  // Four clicks in a row are reported by the platform as a double click (2).
  click.button.clicks = 4;
  click.button.x = 7;
  click.button.y = 8;
  push(click);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);

  Event event;
  // Events come out in the order they were pushed, with the drop sequence collapsed to a single
  // event.
  ASSERT_TRUE(next(event));
  EXPECT_EQ(event.type, EventType::KeyDown);
  EXPECT_EQ(event.key, 0x10);  // generic Shift, as the system's key messages
  EXPECT_EQ(event.window, 3);
  ASSERT_TRUE(next(event));
  EXPECT_EQ(event.type, EventType::DropFile);
  EXPECT_EQ(event.window, 3);
  ASSERT_EQ(event.files.size(), 2u);
  EXPECT_EQ(event.files[0], "/no/such/file.png");
  EXPECT_EQ(event.files[1], folder + "/");  // folders end in "/"
  EXPECT_EQ(event.text, event.files[0]);
  ASSERT_TRUE(next(event));
  EXPECT_EQ(event.type, EventType::WindowClose);
  EXPECT_EQ(event.window, 3);
  ASSERT_TRUE(next(event));
  EXPECT_EQ(event.type, EventType::MouseButtonDown);
  // SDL's right button becomes button 3.
  EXPECT_EQ(event.button, 3);
  EXPECT_EQ(event.clicks, 2);  // the fourth fast click is a double click again
  EXPECT_EQ(event.x, 7);
  ASSERT_TRUE(next(event));
  EXPECT_EQ(event.type, EventType::Quit);
  // Quit belongs to no window and carries -1.
  EXPECT_EQ(event.window, -1);
}

// SDL reports nothing of a move the desktop makes for the drag test but its start;
// the first motion afterwards means the pointer is back, so the move ended.
TEST_F(SdlWindow, AMoveByTheDragTestEndsAtTheNextMotion) {
  // The window is created and drained first, so only the pushed events remain to be seen.
  auto window = platform_->createWindow(2, WindowConfig{"drag", 50, 40});
  ASSERT_NE(window, nullptr);
  drain();
  const Uint32 id = sdl::windowIdForTest(*window);
  SDL_Event hit{};
  hit.type = SDL_WINDOWEVENT;
  hit.window.windowID = id;
  hit.window.event = SDL_WINDOWEVENT_HIT_TEST;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  // One hit-test event, then the same motion event twice.
  for (SDL_Event* e : {&hit, &motion, &motion}) ASSERT_EQ(SDL_PushEvent(e), 1);
  std::vector<EventType> seen;
  Event event;
  // Reads until the queue is empty and keeps only the three event kinds under test.
  while (platform_->pollEvent(event))
    if (event.type == EventType::WindowDragStarted || event.type == EventType::CaptionReleased ||
        event.type == EventType::MouseMove)
      seen.push_back(event.type);
  // The first motion ends the move and gives only CaptionReleased. Only the second motion is
  // reported as MouseMove.
  EXPECT_EQ(seen, (std::vector<EventType>{EventType::WindowDragStarted, EventType::CaptionReleased,
                                          EventType::MouseMove}));
}

}  // namespace
}  // namespace vx::platform
