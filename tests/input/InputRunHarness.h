// End-to-end input runs: a few lines of script compiled in-process, a headless engine
// with its main window, and the main loop fed by a headless input script. Scripts
// record the system variables they read each frame into arrays the test checks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/WindowFixture.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/InputScript.h"
#include "support/ScriptHarness.h"

namespace vx::input::testing {

using Series = std::vector<int64_t>;

class InputRun {
 public:
  // desktop: the headless monitor (a game smaller than it is shown in a window of its
  // own size unless the test resizes it).
  explicit InputRun(int gameWidth = 64, int gameHeight = 48, platform::HeadlessOptions options = {})
      : InputRun(headless(options), gameWidth, gameHeight) {}

  // Any backend (the SDL one under a virtual display, for instance).
  InputRun(std::unique_ptr<platform::Platform> platform, int gameWidth, int gameHeight)
      : platform_(std::move(platform)) {
    control = platform::headlessControl(*platform_);
    engine = std::make_unique<Engine>(*platform_);
    const platform::DisplayMode desktop = platform_->desktopMode();
    engine->process.desktopWidth = desktop.width;
    engine->process.desktopHeight = desktop.height;
    engine->script.files = script::testing::filesFrom(files_);
    vx::testing::openMainWindow(*engine, gameWidth, gameHeight);
  }

  // Compiles one script (the text follows "*SYSTEM_START") and loads it.
  bool load(const std::string& declarations, const std::string& body) {
    compiler::GameSources sources;
    sources.scripts = {{"main.vxs", declarations + "\n*SYSTEM_START\n" + body}};
    if (!script::testing::compileInto(sources, files_, engine->process.titleCode)) return false;
    return engine->script.loadCompiledData() == 0;
  }

  // Runs `frames` frames of the main loop with the scripted input (headless input
  // script text: "FRAME EVENT ..." lines, frames counted from 1). Once per harness:
  // the run ends by closing the main window.
  // beforeFrame, when set, also runs before each frame's events are pumped.
  void run(uint64_t frames, const std::string& input = "",
           const std::function<void(uint64_t frame)>& beforeFrame = {}) {
    std::string error;
    auto script = platform::InputScript::parse(input, error);
    ASSERT_TRUE(script) << error;
    engine->pacer.start();
    engine->playClocks.reset();
    FrameObserver observer;
    const uint64_t first = engine->frame.frameCounter;
    observer.beforeFrame = [&](uint64_t frame) {
      if (beforeFrame) beforeFrame(frame - first);
      for (const platform::Event& e : script->eventsForFrame(frame - first))
        if (control) control->queueEvent(e);
    };
    observer.afterFrame = [&](uint64_t frame, bool) {
      if (observe) observe();
      if (frame - first >= frames) requestCloseByProgram(*engine);
    };
    runMainLoop(*engine, observer);
  }

  script::Variable& variable(int k) { return *engine->script.variables.find(1000 + k); }
  int64_t var(int k, int64_t e = 0) {
    return variable(k).holds(e) ? variable(k).integers[e] : -999999;
  }
  std::string text(int k, int64_t e = 0) {
    return variable(k).holds(e) ? variable(k).strings[e] : "<none>";
  }
  // The first n elements of integer array k.
  std::vector<int64_t> series(int k, int n) {
    std::vector<int64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(var(k, i));
    return out;
  }

  std::vector<std::string> boxes;
  std::unique_ptr<Engine> engine;
  platform::HeadlessControl* control = nullptr;  // null for other backends
  // Called after every frame of run().
  std::function<void()> observe;

 private:
  std::unique_ptr<platform::Platform> headless(platform::HeadlessOptions options) {
    options.boxLog = [this](std::string_view line) { boxes.emplace_back(line); };
    return platform::createHeadlessPlatform(options);
  }

  std::unique_ptr<platform::Platform> platform_;
  script::testing::GameFiles files_;
};

// A script that records `expression` into seq[frame - 1] every frame for `frames`
// frames (seq is variable 0, the frame index variable 1).
inline std::string recordEachFrame(const std::string& expression, int frames = 12) {
  return "loop " + std::to_string(frames) + "\n  seq[i] = " + expression +
         "\n  i += 1\n  WAIT 1\nend\n";
}
inline std::string recordDeclarations(int frames = 12) {
  return "global int seq[" + std::to_string(frames) + "]\nglobal int i\n";
}

}  // namespace vx::input::testing
