#include "app/MainLoop.h"

#include "app/Engine.h"
#include "app/InputPolls.h"
#include "app/SoundStartup.h"
#include "platform/Platform.h"

namespace vx {

namespace {

void pumpEvents(Engine& engine) {
  platform::Event event;
  while (engine.process.runFlag && engine.platform.pollEvent(event)) {
    if (event.type == platform::EventType::ActivateRequest) {
      if (auto& h = engine.windows.main().handle) {
        h->restore();
        h->raise();
      }
      continue;
    }
    handleWindowEvent(engine, event);
  }
}

// Drawing is due unless this frame skips it (window movies are not built yet; when
// they are, a playing movie also stops drawing unless forced).
bool drawingDue(const Engine& engine) { return !engine.frame.skipDrawing; }

}  // namespace

void installPauseWait(Engine& engine) {
  engine.script.whilePaused = []() -> int8_t { return 1; };
}

void requestCloseByProgram(Engine& engine) {
  engine.process.abortFlag = 1;
  closeWindow(engine, 0, true);
}

int runFrame(Engine& engine, const FrameObserver& observer) {
  FrameState& f = engine.frame;
  ++f.frameCounter;
  // Reports other threads made since the last frame are shown by this thread.
  engine.messages.deliverQueued();
  if (f.frameSuspend) return 0;
  if (engine.process.abortFlag) return 1;

  // Layer movies are not built yet: nothing to advance here.

  // Keys, buttons and joysticks; the pause follows the main window's focus.
  pollInputPerFrame(engine);
  soundFrame(engine);

  // Task passes until no task asks for another one in this frame.
  if (engine.script.runFrame() != 0 || engine.process.abortFlag) return 1;

  const bool draw = drawingDue(engine);
  if (draw && !composeWindows(engine)) return 1;

  if (!f.firstFrameShown) {
    f.firstFrameShown = true;
    GameWindow& w = engine.windows.main();
    if (w.shown && w.handle) w.handle->setVisible(true);
  }

  const bool skipNext = engine.pacer.paceFrame();

  if (draw) {
    if (!presentWindows(engine)) return 1;
    engine.pacer.countPresented();
  }
  // Pop-up menus are not built yet: a request is dropped.
  f.popup = {};

  if (observer.afterFrame) observer.afterFrame(f.frameCounter, draw);
  f.skipDrawing = skipNext;
  return engine.process.abortFlag;
}

void runMainLoop(Engine& engine, const FrameObserver& observer) {
  while (engine.process.runFlag) {
    // Events the observer queues for the coming frame are pumped before it runs.
    if (observer.beforeFrame && !engine.process.abortFlag)
      observer.beforeFrame(engine.frame.frameCounter + 1);
    pumpEvents(engine);
    if (!engine.process.runFlag) break;
    // While aborting no frame runs, yet a worker's fatal report must still be shown.
    engine.messages.deliverQueued();
    if (!engine.process.abortFlag) pollInputPerLoop(engine);
    if (engine.process.abortFlag) {
      engine.platform.sleep(1);
    } else if (runFrame(engine, observer) != 0) {
      requestCloseByProgram(engine);
    }
  }
}

}  // namespace vx
