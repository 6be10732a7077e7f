#include "app/MainLoop.h"

#include <algorithm>
#include <vector>

#include "app/Engine.h"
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

// Until the layer compositor is wired in, window 0 shows a plain picture in the
// configuration's size: proof that frames are paced and presented.
bool presentWindows(Engine& engine) {
  GameWindow& w = engine.windows.main();
  if (w.existence != 1 || !w.shown || !w.handle) return true;
  const int width = std::max(1, w.logicalWidth), height = std::max(1, w.logicalHeight);
  static_assert(sizeof(uint32_t) == 4);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  const uint8_t shade = static_cast<uint8_t>(32 + (engine.frame.frameCounter % 64));
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = shade;  // B
    pixels[i + 1] = 24;
    pixels[i + 2] = 16;
    pixels[i + 3] = 255;
  }
  platform::PictureView picture{pixels.data(), width, height, width * 4};
  return w.handle->present(picture, {0, 0, width, height}, {}, platform::ScaleFilter::Nearest);
}

}  // namespace

void requestCloseByProgram(Engine& engine) {
  engine.process.abortFlag = 1;
  closeWindow(engine, 0, true);
}

int runFrame(Engine& engine, const FrameObserver& observer) {
  FrameState& f = engine.frame;
  ++f.frameCounter;
  if (f.frameSuspend) return 0;
  if (engine.process.abortFlag) return 1;
  if (observer.beforeFrame) observer.beforeFrame(f.frameCounter);

  // Layer movies are not built yet: nothing to advance here.

  // Input polling is not built yet; the pause follows the main window's focus.
  engine.playClocks.updatePauseState(engine.windows.main().active);

  // Task passes: the script machine is not built yet, so one empty pass runs.
  do {
    f.rerunRequest = false;
    ++f.passCounter;
    if (engine.process.abortFlag) return 1;
  } while (f.rerunRequest);

  // Updating the layer tree and composing the windows arrive with the compositor.
  const bool draw = drawingDue(engine);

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
  pumpEvents(engine);
  while (engine.process.runFlag) {
    if (engine.process.abortFlag) {
      engine.platform.sleep(1);
    } else if (runFrame(engine, observer) != 0) {
      requestCloseByProgram(engine);
    }
    pumpEvents(engine);
  }
}

}  // namespace vx
