#include "app/GameWindows.h"

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/GraphicsFailure.h"

namespace vx {

namespace {

constexpr size_t kMaxDroppedFiles = 65536;
constexpr const char* kConfirmExitUtf8 = "終了します。よろしいですか？";

// Ends the run through the main window: what a quit message does.
void endRun(Engine& engine) { engine.process.runFlag = 0; }

void destroyWindow(Engine& engine, GameWindow& window) {
  window.handle.reset();
  window.existence = -1;
  window.active = false;
  // Closing window 0, or any window whose close mode is not "close without ending
  // the run", posts the quit message.
  if (window.number == 0 || window.closeMode != GameWindow::CloseMode::CloseKeepRunning)
    endRun(engine);
}

}  // namespace

bool createMainWindow(Engine& engine, bool visible) {
  GameWindow& w = engine.windows.main();
  platform::WindowConfig config;
  config.title = sjis::toUtf8Lossy(w.title);
  config.width = w.logicalWidth;
  config.height = w.logicalHeight;
  config.visible = visible;
  w.handle = engine.platform.createWindow(0, config);
  if (!w.handle) return false;
  w.existence = 1;
  // The new window takes the focus; the platform reports later changes.
  w.active = true;
  w.displaySet = &engine.trees.layers.top();
  return updateDisplayFit(engine, w);
}

bool updateDisplayFit(Engine& engine, GameWindow& window) {
  if (!window.handle) return true;
  int clientWidth = 0, clientHeight = 0;
  window.handle->clientSize(clientWidth, clientHeight);
  window.fit = computeDisplayFit(engine.settings.machine.windowScalingMode, window.logicalWidth,
                                 window.logicalHeight, clientWidth, clientHeight,
                                 engine.process.desktopWidth, engine.process.desktopHeight);
  GraphicsFailure failure;
  if (!window.presenter.setDisplaySize(window.fit.width, window.fit.height, &failure)) {
    reportFailure(engine.messages, failure, false);
    return false;
  }
  return true;
}

bool composeWindows(Engine& engine) {
  if (!engine.compositor) return true;
  for (int i = 0; i < GameWindows::kCount; ++i) {
    GameWindow& w = engine.windows[i];
    if (w.existence != 1 || !w.shown || !w.displaySet) continue;
    GraphicsFailure failure;
    if (!engine.compositor->composeSet(engine.trees.layers, *w.displaySet,
                                       static_cast<int64_t>(engine.frame.frameCounter), &failure)) {
      reportFailure(engine.messages, failure, false);
      return false;
    }
  }
  return true;
}

bool presentWindows(Engine& engine) {
  if (!engine.compositor) return true;
  for (int i = 0; i < GameWindows::kCount; ++i) {
    GameWindow& w = engine.windows[i];
    if (w.existence != 1 || !w.shown || !w.handle) continue;
    PresentedPicture p = w.presenter.present(*engine.compositor, layerOf(w.displaySet), {});
    const platform::Rect where{w.fit.offsetX, w.fit.offsetY, w.fit.width, w.fit.height};
    if (!w.handle->present(p.picture, p.dirty, where, platform::ScaleFilter::Nearest)) return false;
  }
  resetDirtyState(engine.trees.layers);
  return true;
}

void closeWindow(Engine& engine, int number, bool byProgram) {
  if (number < 0 || number >= GameWindows::kCount) return;
  GameWindow& w = engine.windows[number];
  if (w.existence != 1) {
    if (number == 0) endRun(engine);
    return;
  }
  using Mode = GameWindow::CloseMode;
  Mode mode = byProgram ? Mode::Close : w.closeMode;
  switch (mode) {
    case Mode::ReportOnly:
      engine.windows.events.closeRequest = number + 1;
      return;
    case Mode::Confirm: {
      // No frame runs while the box is open, so no script advances behind it.
      engine.frame.frameSuspend = true;
      engine.platform.showCursor(true);
      auto answer = engine.platform.showMessageBox(sjis::toUtf8Lossy(w.title), kConfirmExitUtf8,
                                                   platform::BoxButtons::YesNo,
                                                   platform::BoxIcon::Information);
      engine.frame.frameSuspend = false;
      if (answer != platform::BoxAnswer::Yes) return;
      engine.process.abortFlag = 1;
      break;
    }
    case Mode::Close:
      engine.process.abortFlag = 1;
      break;
    case Mode::CloseKeepRunning:
      break;
  }
  destroyWindow(engine, w);
}

void handleWindowEvent(Engine& engine, const platform::Event& event) {
  using T = platform::EventType;
  int n = event.window;
  bool valid = n >= 0 && n < GameWindows::kCount;
  switch (event.type) {
    case T::Quit:
      closeWindow(engine, 0, false);
      break;
    case T::WindowClose:
      if (valid) closeWindow(engine, n, false);
      break;
    case T::WindowResized:
      if (valid) updateDisplayFit(engine, engine.windows[n]);
      break;
    case T::WindowExposed:
      if (valid) engine.windows[n].presenter.invalidate();
      break;
    case T::WindowFocusGained:
      if (valid) engine.windows[n].active = true;
      break;
    case T::WindowFocusLost:
    case T::WindowMinimized:
      // A minimised window counts as inactive for the pause.
      if (valid) engine.windows[n].active = false;
      break;
    case T::KeyDown:
      engine.windows.events.lastKeyDown = event.key;
      break;
    case T::DropFile: {
      // A drop replaces the previous list; folders keep their trailing separator.
      std::lock_guard guard(engine.engineLock);
      auto& list = engine.windows.events.fileList;
      list.clear();
      for (const std::string& path : event.files) {
        if (list.size() >= kMaxDroppedFiles) break;
        std::string name = sjis::fromUtf8(path).value_or(path);
        sjis::toBackslashes(name);
        list.push_back(std::move(name));
      }
      engine.windows.events.fileListCount = static_cast<int64_t>(list.size());
      break;
    }
    default:
      break;
  }
}

}  // namespace vx
