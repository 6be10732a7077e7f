#include "app/MainLoop.h"

#include <thread>

#include "app/Engine.h"
#include "app/FrameHandoff.h"
#include "app/InputPolls.h"
#include "app/SoundStartup.h"
#include "app/menus/MenuRuntime.h"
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

// A window movie covers the game while it plays. Window movies are not built yet, so
// none ever plays here.
bool windowMoviePlaying(const Engine&) {
  return false;
}

// Drawing is due unless this frame skips it, and while a window movie plays only
// when the scripts force it.
bool drawingDue(const Engine& engine) {
  return !engine.frame.skipDrawing && (engine.frame.forcedDrawing || !windowMoviePlaying(engine));
}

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
  menus::updateFullscreenMenuBar(engine);

  if (draw) {
    if (!presentWindows(engine)) return 1;
    engine.pacer.countPresented();
  }
  menus::openRequestedPopup(engine);

  if (observer.afterFrame) observer.afterFrame(f.frameCounter, draw);
  f.skipDrawing = skipNext;
  return engine.process.abortFlag;
}

namespace {

// The frame thread: frames one after the other until one asks to end the run (it
// then closes the main window as the program) or the main loop stops.
void runFrames(Engine& engine, const FrameObserver& observer, FrameHandoff& handoff) {
  engine.platform.adoptFrameThread();
  // Scripts report from this thread now, with their file and line.
  engine.messages.takeOwnership();
  handoff.awaitFirstTurn();
  bool closing = false;
  while (!handoff.stopped()) {
    if (runFrame(engine, observer) != 0) {
      closing = true;
      break;
    }
  }
  if (closing) requestCloseByProgram(engine);
  handoff.frameThreadEnded();
}

// Frame-thread mode: the main thread handles window events in the turns the frame
// thread gives it, and only there; once the frame thread has ended (the run is
// closing) it handles what is left on its own, as the one-thread loop does while
// aborting.
void runWithFrameThread(Engine& engine, const FrameObserver& observer) {
  FrameHandoff handoff;
  engine.pacer.setHandoff(&handoff);
  std::thread frames(runFrames, std::ref(engine), std::cref(observer), std::ref(handoff));
  bool framesRunning = true;
  while (engine.process.runFlag) {
    if (framesRunning && !handoff.awaitTurn()) {
      framesRunning = false;
      engine.messages.takeOwnership();
    }
    if (!framesRunning) {
      pumpEvents(engine);
      engine.messages.deliverQueued();
      if (engine.process.runFlag) engine.platform.sleep(1);
      continue;
    }
    if (observer.beforeFrame && !engine.process.abortFlag)
      observer.beforeFrame(engine.frame.frameCounter + 1);
    pumpEvents(engine);
    if (engine.process.runFlag && !engine.process.abortFlag) pollInputPerLoop(engine);
    handoff.endTurn();
  }
  handoff.stop();
  frames.join();
  engine.pacer.setHandoff(nullptr);
  engine.messages.takeOwnership();
  engine.messages.deliverQueued();
}

}  // namespace

void runMainLoop(Engine& engine, const FrameObserver& observer) {
  if (engine.settings.game.frameThread) {
    runWithFrameThread(engine, observer);
    return;
  }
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
