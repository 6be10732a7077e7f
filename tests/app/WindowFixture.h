// An engine with its main window on a headless desktop of a chosen size, a compositor,
// and helpers to put coloured layers on screen and read what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/GameWindows.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx::testing {

// Gives the engine its screen set and a shown main window of the game size, and a
// compositor with one worker, as start-up does.
inline bool openMainWindow(Engine& engine, int gameWidth, int gameHeight) {
  GameWindow& main = engine.windows.main();
  main.logicalWidth = gameWidth;
  main.logicalHeight = gameHeight;
  const bool screen = engine.trees.setupScreen(gameWidth, gameHeight);
  EXPECT_TRUE(screen);
  const bool window = createMainWindow(engine, true);
  EXPECT_TRUE(window);
  resources::MachineSettings single;
  single.multiThreadedDrawing = false;
  if (auto compositor = Compositor::start(single, 1)) engine.compositor = std::move(*compositor);
  return screen && window && engine.compositor;
}

// A layer of one colour (0xAARRGGBB) at x, y, marked for drawing.
inline ObjectNode* addSolidLayer(Engine& engine, const std::string& path, int width, int height,
                                 uint32_t argb, int x = 0, int y = 0, bool isSet = false) {
  ObjectNode* node = engine.trees.layers.create(path, isSet, 1);
  EXPECT_NE(node, nullptr) << path;
  if (!node) return nullptr;
  Layer& layer = makeLayerRecord(*node);
  EXPECT_TRUE(layer.allocateSurface(width, height, path));
  layer.source->fill(argb);
  layer.x = x;
  layer.y = y;
  markLayerDirty(*node);
  return node;
}

// One presented pixel of window n as 0xAARRGGBB (0 when nothing was presented there).
inline uint32_t presentedPixel(platform::HeadlessControl& control, int window, int x, int y) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!control.lastPresented(window, pixels, width, height) || x < 0 || y < 0 || x >= width ||
      y >= height)
    return 0;
  uint32_t value = 0;
  std::memcpy(&value, pixels.data() + (size_t(y) * width + x) * 4, 4);
  return value;
}

inline platform::HeadlessWindowState windowState(platform::HeadlessControl& control, int window) {
  platform::HeadlessWindowState s;
  EXPECT_TRUE(control.windowState(window, s)) << "window " << window;
  return s;
}

struct WindowFixture {
  explicit WindowFixture(platform::HeadlessOptions options = {}, int gameWidth = 64,
                         int gameHeight = 48) {
    options.boxLog = [](std::string_view) {};
    platformOwner = platform::createHeadlessPlatform(options);
    control = platform::headlessControl(*platformOwner);
    engine = std::make_unique<Engine>(*platformOwner);
    engine->process.desktopWidth = options.desktop.width;
    engine->process.desktopHeight = options.desktop.height;
    engine->messages.onReport = [this](int number, std::string_view) {
      reported.push_back(number);
    };
    openMainWindow(*engine, gameWidth, gameHeight);
  }

  ObjectNode* addLayer(const std::string& path, int width, int height, uint32_t argb, int x = 0,
                       int y = 0, bool isSet = false) {
    return addSolidLayer(*engine, path, width, height, argb, x, y, isSet);
  }

  // Delivers the queued platform events to the window records.
  void pump() {
    platform::Event event;
    while (engine->platform.pollEvent(event)) handleWindowEvent(*engine, event);
  }

  // Composes and presents every shown window, as a frame does.
  void frame() {
    pump();
    ++engine->frame.frameCounter;
    ASSERT_TRUE(composeWindows(*engine));
    ASSERT_TRUE(presentWindows(*engine));
  }

  uint32_t shown(int window, int x, int y) { return presentedPixel(*control, window, x, y); }
  platform::HeadlessWindowState state(int window) { return windowState(*control, window); }

  std::unique_ptr<platform::Platform> platformOwner;
  platform::HeadlessControl* control = nullptr;
  std::unique_ptr<Engine> engine;
  std::vector<int> reported;
};

inline platform::HeadlessOptions desktopOf(int width, int height) {
  platform::HeadlessOptions options;
  options.desktop = platform::DisplayMode{width, height, 32, 60};
  return options;
}

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

}  // namespace vx::testing
