// The game windows on the SDL backend under a real (virtual) X display: a sub-window
// with its own layer set and a full-screen switch of the main window. Skipped without
// DISPLAY; CTest runs the SdlWindow* suites under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/Engine.h"
#include "app/ScreenModes.h"
#include "app/WindowFixture.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlTestHooks.h"

namespace vx {
namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;

class SdlWindowEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    // Xvfb runs without a window manager, so the X window keeps its size when SDL
    // switches it to full screen; an OpenGL renderer then draws into the old, small
    // drawable. The software renderer draws what SDL's full-screen window holds.
    if (const char* chosen = std::getenv("SDL_RENDER_DRIVER")) previousDriver_ = chosen;
    setenv("SDL_RENDER_DRIVER", "software", 1);
    platform_ = platform::createSdlPlatform();
    if (!platform_) GTEST_SKIP() << "SDL video cannot start on this display";
    engine_ = std::make_unique<Engine>(*platform_);
    const platform::DisplayMode desktop = platform_->desktopMode();
    engine_->process.desktopWidth = desktop.width;
    engine_->process.desktopHeight = desktop.height;
  }
  void TearDown() override {
    engine_.reset();
    platform_.reset();
    if (previousDriver_.empty())
      unsetenv("SDL_RENDER_DRIVER");
    else
      setenv("SDL_RENDER_DRIVER", previousDriver_.c_str(), 1);
  }
  // Lets the X server and SDL settle, handing every event to the window records.
  void settle() {
    platform::Event event;
    for (int i = 0; i < 20; ++i) {
      while (platform_->pollEvent(event)) handleWindowEvent(*engine_, event);
      platform_->sleep(10);
    }
  }
  void frame() {
    settle();
    ++engine_->frame.frameCounter;
    ASSERT_TRUE(composeWindows(*engine_));
    ASSERT_TRUE(presentWindows(*engine_));
  }
  uint32_t shown(int window, int x, int y, int* width = nullptr, int* height = nullptr) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(platform::sdl::readBackForTest(*engine_->windows[window].handle, pixels, w, h));
    if (width) *width = w;
    if (height) *height = h;
    if (x >= w || y >= h) return 0xDEADBEEF;
    uint32_t value = 0;
    std::memcpy(&value, pixels.data() + (size_t(y) * w + x) * 4, 4);
    return value & kRgb;
  }
  ObjectNode* layer(const std::string& path, int width, int height, uint32_t argb,
                    bool isSet = false) {
    return testing::addSolidLayer(*engine_, path, width, height, argb, 0, 0, isSet);
  }
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<Engine> engine_;
  std::string previousDriver_;
};

TEST_F(SdlWindowEngine, ASubWindowAndAFullScreenSwitchInRealWindows) {
  Engine& e = *engine_;
  // A 2:1 game, so that any 4:3 or 16:9 monitor letter- or pillar-boxes it.
  ASSERT_TRUE(testing::openMainWindow(e, 64, 32));
  layer("W0/bg", 64, 32, 0xFFFF0000u);
  ObjectNode* pane = layer("W0/pane", 16, 8, 0, true);
  layer("W0/pane/fill", 16, 8, 0xFF0000FFu);
  layerOf(pane)->x = 5000;  // not part of the screen's picture

  GameWindow& sub = e.windows[1];
  sub.title = "sub";
  sub.logicalWidth = 32;
  sub.logicalHeight = 16;
  ASSERT_TRUE(createSubWindow(e, 1));
  setDisplaySet(e, sub, pane);
  frame();
  int width = 0, height = 0;
  EXPECT_EQ(shown(1, 16, 8, &width, &height), 0x0000FFu);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(shown(0, 32, 16), 0xFF0000u);

  // The monitor's own mode is listed, so the switch must succeed.
  ASSERT_EQ(setFullScreen(e, true), 1)
      << "display modes: " << e.windows.main().handle->displayModes().size();
  frame();
  EXPECT_TRUE(e.windows.main().handle->fullscreen());
  const DisplayFit fit = e.windows.main().fit;
  EXPECT_EQ(shown(0, fit.offsetX + fit.width / 2, fit.offsetY + fit.height / 2, &width, &height),
            0xFF0000u);
  EXPECT_EQ(width, e.windows.fullscreenWidth);
  EXPECT_EQ(height, e.windows.fullscreenHeight);
  // Outside the fitted picture the monitor is black.
  if (fit.offsetY > 0) {
    EXPECT_EQ(shown(0, width / 2, fit.offsetY - 1), 0u);
  }
  if (fit.offsetX > 0) {
    EXPECT_EQ(shown(0, fit.offsetX - 1, height / 2), 0u);
  }
  EXPECT_TRUE(fit.offsetX > 0 || fit.offsetY > 0);

  ASSERT_EQ(setFullScreen(e, false), 1);
  frame();
  EXPECT_FALSE(e.windows.main().handle->fullscreen());
  int cw = 0, ch = 0;
  e.windows.main().handle->clientSize(cw, ch);
  EXPECT_EQ(cw, 64);
  EXPECT_EQ(ch, 32);
  e.windows[1].handle.reset();
  e.windows.main().handle.reset();
}

}  // namespace
}  // namespace vx
