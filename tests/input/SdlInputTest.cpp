// Input through the SDL backend in a real (virtual) X display: synthetic SDL key and
// mouse events reach a script's system variables, and the ImGui input dialog takes
// typed text. Skipped without DISPLAY; CTest runs the SdlWindow* suites under xvfb-run.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "input/InputRunHarness.h"
#include "platform/sdl/SdlTestHooks.h"

namespace vx::input::testing {
namespace {

class SdlWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    auto platform = platform::createSdlPlatform();
    if (!platform) GTEST_SKIP() << "SDL video cannot start on this display";
    run_ = std::make_unique<InputRun>(std::move(platform), 64, 48);
  }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  static SDL_Event key(Uint32 type, Uint32 window, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
  }
  static SDL_Event leftButton(Uint32 type, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  std::unique_ptr<InputRun> run_;
};

TEST_F(SdlWindowInput, SyntheticKeyAndMouseEventsReachAScript) {
  InputRun& run = *run_;
  ASSERT_TRUE(
      run.load(recordDeclarations(8) + "global int left[8]\nglobal int xs[8]\nglobal int last\n",
               "loop 8\n  seq[i] = KEY_A\n  left[i] = KEY_MOUSE_LEFT\n  xs[i] = MOUSE_X\n"
               "  i += 1\n  WAIT 1\nend\nlast = LAST_KEY\n"));
  GameWindow& main = run.engine->windows.main();
  const Uint32 id = platform::sdl::windowIdForTest(*main.handle);
  ASSERT_NE(id, 0u);
  run.run(9, "", [&](uint64_t frame) {
    SDL_Event e{};
    switch (frame) {
      case 1:  // a desktop without a window manager may never give the focus itself
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        push(e);
        break;
      case 2:
        main.handle->warpMouse(10 * main.fit.width / 64 + main.fit.offsetX, 5);
        push(key(SDL_KEYDOWN, id, SDL_SCANCODE_A));
        break;
      case 3:
        push(leftButton(SDL_MOUSEBUTTONDOWN, id));
        break;
      case 4:
        push(key(SDL_KEYUP, id, SDL_SCANCODE_A));
        break;
      case 5:
        push(leftButton(SDL_MOUSEBUTTONUP, id));
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(run.series(0, 6), (Series{-1, 1, 2, -1, -2, -3}));
  EXPECT_EQ(run.series(2, 6), (Series{-1, -2, 1, 2, -1, -2}));
  EXPECT_EQ(run.var(3, 3), 10);
  EXPECT_EQ(run.var(4), 0x41);
}

TEST_F(SdlWindowInput, TheInputDialogTakesTypedTextAndEnter) {
  InputRun& run = *run_;
  ASSERT_TRUE(run.load("global string entered\nglobal int answer\n",
                       "MESSAGE_BOX \"Name\", \"Your name?\", input=1, "
                       "input_result=entered, result=answer\n"));
  platform::Window& window = *run.engine->windows.main().handle;
  const Uint32 id = platform::sdl::windowIdForTest(window);
  // Typing happens while the dialog runs its own loop: a helper types once the loop
  // runs (SDL_PushEvent may be called from any thread). Typed earlier, on a slow
  // machine, the keys would reach the game instead and the dialog would wait forever.
  std::thread typist([id, &window] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!platform::sdl::inputDialogOpenForTest(window) &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    SDL_strlcpy(text.text.text, "cd", sizeof text.text.text);
    SDL_PushEvent(&text);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SDL_Event enter = key(SDL_KEYDOWN, id, SDL_SCANCODE_RETURN);
    SDL_PushEvent(&enter);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    enter = key(SDL_KEYUP, id, SDL_SCANCODE_RETURN);
    SDL_PushEvent(&enter);
  });
  run.run(2);
  typist.join();
  EXPECT_EQ(run.text(0), "cd");
  EXPECT_EQ(run.var(1), 1);
}

}  // namespace
}  // namespace vx::input::testing
