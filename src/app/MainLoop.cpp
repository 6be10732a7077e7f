#include "app/MainLoop.h"

#include <thread>

#include "app/Engine.h"
#include "app/FrameHandoff.h"
#include "app/InputPolls.h"
#include "app/SoundStartup.h"
#include "app/menus/MenuRuntime.h"
#include "movie/commands/MovieCommands.h"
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

// Drawing is due unless this frame skips it. While a window movie plays the game's
// picture under it is composed again only when the scripts force it; the movie itself
// is drawn over the picture at every present.
bool drawingDue(const Engine& engine) {
  return !engine.frame.skipDrawing;
}
bool composingDue(const Engine& engine) {
  return engine.frame.forcedDrawing || !engine.movies.window.playing();
}

// A pass held by the pause: no task runs, no wait counts down, no frame is counted
// and nothing new is composed. The pass keeps the frame rhythm, so the window events
// (the focus coming back) are handled as between frames, the windows show their
// picture again when the desktop asks, and headless runs count their passes on.
int holdFrame(Engine& engine, const FrameObserver& observer) {
  engine.frame.skipDrawing = engine.pacer.paceFrame();
  if (!presentWindows(engine)) return 1;
  if (observer.afterFrame) observer.afterFrame(engine.frame.loopPass, false);
  return engine.process.abortFlag;
}

}  // namespace

void requestCloseByProgram(Engine& engine) {
  engine.process.abortFlag = 1;
  closeWindow(engine, 0, true);
}

int runFrame(Engine& engine, const FrameObserver& observer) {
  FrameState& f = engine.frame;
  ++f.loopPass;
  // Reports other threads made since the last frame are shown by this thread.
  engine.messages.deliverQueued();
  if (f.frameSuspend) return 0;
  if (engine.process.abortFlag) return 1;

  // The pause follows the main window's focus; the sound pauses with it.
  updatePauseState(engine);
  soundFrame(engine);
  if (engine.playClocks.holdsScripts()) return holdFrame(engine, observer);
  ++f.frameCounter;

  // The layer movie's due frame goes into its layer before the scripts run.
  movie_commands::stepLayerMovie(engine);
  movie_commands::pumpMovieEvents(engine);

  // Keys, buttons and joysticks.
  pollInputPerFrame(engine);

  // Task passes until no task asks for another one in this frame.
  if (engine.script.runFrame() != 0 || engine.process.abortFlag) return 1;

  const bool draw = drawingDue(engine);
  if (draw && composingDue(engine) && !composeWindows(engine)) return 1;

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

  if (observer.afterFrame) observer.afterFrame(f.loopPass, draw);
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
      observer.beforeFrame(engine.frame.loopPass + 1);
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
      observer.beforeFrame(engine.frame.loopPass + 1);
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
