#include "app/GameWindows.h"

#include <algorithm>
#include <string>

#include "app/Engine.h"
#include "app/ScreenModes.h"
#include "app/menus/MenuRuntime.h"
#include "base/ShiftJis.h"
#include "messages/Failure.h"
#include "movie/commands/MovieCommands.h"

namespace vx {

namespace {

constexpr size_t kMaxDroppedFiles = 65536;
constexpr const char* kConfirmExitUtf8 = "終了します。よろしいですか？";

// Ends the run through the main window: what a quit message does.
void endRun(Engine& engine) {
  engine.process.runFlag = 0;
}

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

void GameWindows::watchLayerTree(ObjectTree& layers) {
  layers.subscribe([this](ObjectNode& top) { forgetSubtree(top); });
}

void GameWindows::forgetSubtree(ObjectNode& top) {
  for (GameWindow& w : windows_)
    if (isInSubtree(w.displaySet, top)) w.displaySet = nullptr;
  // A record shared with a node outside the subtree stays marked while a window still
  // shows that other node.
  forEachInSubtree(top, [&](ObjectNode& n) {
    Layer* layer = layerOf(&n);
    if (!layer || !layer->shownByWindow) return;
    bool stillShown = false;
    for (const GameWindow& w : windows_) stillShown |= layerOf(w.displaySet) == layer;
    layer->shownByWindow = stillShown;
  });
}

bool createMainWindow(Engine& engine, bool visible) {
  GameWindow& w = engine.windows.main();
  const resources::GameConfiguration& game = engine.settings.game;
  platform::WindowConfig config;
  config.title = sjis::toUtf8Lossy(w.title);
  config.className = engine.windows.classNameBase;
  // The client area is the logical size, shrunk in proportion to fit the desktop.
  const ClientSize client = fitClientToAspect(
      w.logicalWidth, w.logicalHeight, w.logicalWidth, w.logicalHeight, w.logicalWidth,
      w.logicalHeight,
      engine.process.desktopWidth > 0 ? engine.process.desktopWidth : w.logicalWidth,
      engine.process.desktopHeight > 0 ? engine.process.desktopHeight : w.logicalHeight);
  config.width = client.width;
  config.height = client.height;
  config.visible = visible;
  engine.windows.resizable = game.resizableWindow;
  config.resizable = game.resizableWindow;
  // Frame style 0 makes the main window a pop-up without caption.
  config.borderless = game.loaded && game.windowFrameStyle == 0;
  w.handle = engine.platform.createWindow(0, config);
  if (!w.handle) return false;
  w.existence = 1;
  // The new window takes the focus; the platform reports later changes.
  w.active = true;
  setDisplaySet(engine, w, &engine.trees.layers.top());
  return updateDisplayFit(engine, w);
}

bool createSubWindow(Engine& engine, int number) {
  if (number < 1 || number >= GameWindows::kCount) return false;
  GameWindow& w = engine.windows[number];
  platform::WindowConfig config;
  config.title = sjis::toUtf8Lossy(w.title);
  config.className = engine.windows.classNameBase + "_sub_" + std::to_string(number);
  config.width = w.logicalWidth;
  config.height = w.logicalHeight;
  config.x = 0;
  config.y = 0;
  config.visible = true;
  w.handle = engine.platform.createWindow(number, config);
  if (!w.handle) return false;
  w.x = w.y = 0;
  w.shown = true;
  w.existence = 1;
  return updateDisplayFit(engine, w);
}

void resizeClient(Engine& engine, GameWindow& window, int width, int height) {
  if (!window.handle) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (window.number == 0) {
    const platform::Rect area = window.handle->workArea();
    int left = 0, top = 0, right = 0, bottom = 0;
    window.handle->frameExtents(left, top, right, bottom);
    const ClientSize fitted =
        fitClientToAspect(window.logicalWidth, window.logicalHeight, width, height, width, height,
                          area.empty() ? width : std::max(area.width - left - right, 1),
                          area.empty() ? height : std::max(area.height - top - bottom, 1));
    width = fitted.width;
    height = fitted.height;
  }
  window.handle->setClientSize(width, height);
  updateDisplayFit(engine, window);
}

void setDisplaySet(Engine& engine, GameWindow& window, ObjectNode* set) {
  if (Layer* old = layerOf(window.displaySet)) {
    bool stillShown = false;
    for (int i = 0; i < GameWindows::kCount; ++i)
      stillShown |=
          &engine.windows[i] != &window && engine.windows[i].displaySet == window.displaySet;
    old->shownByWindow = stillShown;
  }
  window.displaySet = set;
  if (Layer* layer = layerOf(set)) layer->shownByWindow = true;
  redrawWindow(window);
}

void redrawWindow(GameWindow& window) {
  if (window.displaySet && layerOf(window.displaySet)) markSetWholeDirty(*window.displaySet);
  window.presenter.invalidate();
}

bool updateDisplayFit(Engine& engine, GameWindow& window) {
  if (!window.handle) return true;
  int clientWidth = 0, clientHeight = 0;
  window.handle->clientSize(clientWidth, clientHeight);
  const GameWindows& all = engine.windows;
  // Full screen fits the picture to the monitor by the user's scaling mode; every
  // other window keeps the game's proportions inside its client area (a windowed main
  // window's client already has them, so the picture fills it).
  int mode = 1;
  if (window.number == 0 && all.fullscreen) {
    mode = engine.settings.machine.windowScalingMode;
    clientWidth = all.fullscreenWidth;
    clientHeight = all.fullscreenHeight;
  }
  window.fit =
      computeDisplayFit(mode, window.logicalWidth, window.logicalHeight, clientWidth, clientHeight,
                        engine.process.desktopWidth, engine.process.desktopHeight);
  // The picture moves or changes size in the client area: show it again whole.
  window.presenter.invalidate();
  if (Status sized = window.presenter.setDisplaySize(window.fit.width, window.fit.height); !sized) {
    reportFailure(engine.messages, sized.failure(), false);
    return false;
  }
  if (window.number == 0) movie_commands::placeWindowMovie(engine);
  return true;
}

bool composeWindows(Engine& engine) {
  if (!engine.compositor) return true;
  for (int i = 0; i < GameWindows::kCount; ++i) {
    GameWindow& w = engine.windows[i];
    if (w.existence != 1 || !w.shown || !w.displaySet) continue;
    Failure failure;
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
    if (i == 0) movie_commands::drawWindowMovie(engine, p);
    // Nothing new to show: the window keeps its picture until the window system asks
    // for it again (an expose or a resize invalidates the presenter).
    if (p.dirty.empty()) continue;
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
  // Mouse, wheel, touch and key events leave their marks for the next input polls.
  engine.input.noteEvent(event);
  switch (event.type) {
    case T::Quit:
      closeWindow(engine, 0, false);
      break;
    case T::WindowClose:
      if (valid) closeWindow(engine, n, false);
      break;
    case T::WindowResized:
      if (!valid || !engine.windows[n].handle) break;
      if (n == 0 && !engine.windows.fullscreen && !engine.windows.maximised) {
        // The size now, not the event's: a later change may already have overtaken it.
        int width = 0, height = 0;
        engine.windows.main().handle->clientSize(width, height);
        followMainResize(engine, width, height);
      } else
        updateDisplayFit(engine, engine.windows[n]);
      break;
    case T::WindowExposed:
      if (valid) engine.windows[n].presenter.invalidate();
      break;
    case T::WindowFocusGained:
      if (valid) engine.windows[n].active = true;
      break;
    case T::WindowFocusLost:
      if (valid) engine.windows[n].active = false;
      break;
    case T::WindowMinimized: {
      if (!valid) break;
      GameWindow& w = engine.windows[n];
      // A minimised window counts as inactive for the pause.
      w.active = false;
      if (w.ownMinimise) {
        w.ownMinimise = false;
        break;
      }
      // The user's minimise is a request; it stands only where minimising is allowed.
      engine.windows.events.minimiseRequest = n + 1;
      if (!w.minimiseAllowed && w.handle && w.handle->minimized()) w.handle->restore();
      break;
    }
    case T::WindowMaximized: {
      if (!valid || !engine.windows[n].handle) break;
      GameWindow& w = engine.windows[n];
      if (w.ownMaximise) {
        w.ownMaximise = false;
        break;
      }
      maximiseWindow(engine, n, w.handle->maximized());
      break;
    }
    case T::WindowRestored:
      if (n == 0 && engine.windows.maximised && engine.windows.main().handle &&
          !engine.windows.main().handle->maximized() && !engine.windows.main().handle->minimized())
        leaveMaximised(engine);
      if (valid) redrawWindow(engine.windows[n]);
      break;
    // The caption held down pauses the game while the scripts ask for it (the move
    // a drag layer starts counts as a press on the caption).
    case T::CaptionPressed:
    case T::WindowDragStarted:
      if (n == 0) engine.playClocks.captionPressed();
      break;
    case T::CaptionReleased:
      engine.playClocks.captionReleased();
      break;
    case T::MouseButtonUp:
      if (event.button == 1) engine.playClocks.captionReleased();
      break;
    case T::CaptionDoubleClick:
      // With the user's switch, a double click on the caption asks the scripts for the
      // full-screen switch instead of maximising.
      if (valid && engine.settings.machine.captionDoubleClickFullscreen &&
          !engine.windows.maximised)
        engine.windows.events.captionDoubleClick = n + 1;
      break;
    case T::DropFile: {
      // A drop replaces the previous list; folders keep their trailing separator.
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
    case T::MenuCommand:
    case T::TrayClicked:
      menus::handleMenuEvent(engine, event);
      break;
    default:
      break;
  }
}

}  // namespace vx
