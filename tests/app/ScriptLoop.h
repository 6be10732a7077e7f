// A compiled script run through the main loop (events, pacing, the pause) on the
// headless platform, in either thread mode: the loop ends after the frame given,
// and an event table queues events before the frames they name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/ScriptHarness.h"

namespace vx::testing {

using EventsByFrame = std::multimap<uint64_t, platform::Event>;

inline platform::Event windowEvent(platform::EventType type, int button = 0) {
  platform::Event e;
  e.type = type;
  e.button = button;
  return e;
}

struct ScriptLoop {
  // Loads the script and makes the main window; false when it does not compile.
  bool load(const std::string& source, bool frameThread = false) {
    if (!h.load(source)) return false;
    Engine& engine = *h.engine;
    engine.settings.game.frameThread = frameThread;
    engine.windows.main().logicalWidth = 32;
    engine.windows.main().logicalHeight = 32;
    if (!createMainWindow(engine, true)) return false;
    engine.playClocks.reset();
    engine.pacer.start();
    return true;
  }

  // Runs the loop through frame `last`; `afterEach` runs after each frame on the thread
  // that runs the frames.
  void run(uint64_t last, const EventsByFrame& events = {},
           std::function<void(uint64_t frame)> afterEach = {}) {
    Engine& engine = *h.engine;
    platform::HeadlessControl* control = platform::headlessControl(engine.platform);
    FrameObserver observer;
    observer.beforeFrame = [&](uint64_t frame) {
      auto [from, to] = events.equal_range(frame);
      for (auto it = from; it != to; ++it) control->queueEvent(it->second);
    };
    observer.afterFrame = [&](uint64_t frame, bool) {
      if (afterEach) afterEach(frame);
      if (frame >= last) requestCloseByProgram(engine);
    };
    runMainLoop(engine, observer);
  }

  script::testing::ScriptHarness h;
};

}  // namespace vx::testing
