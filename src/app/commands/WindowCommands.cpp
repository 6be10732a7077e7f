#include "app/commands/WindowCommands.h"

#include <algorithm>
#include <string>

#include "app/Engine.h"
#include "app/ScreenModes.h"
#include "app/WindowDrag.h"
#include "app/menus/MenuRuntime.h"
#include "base/ShiftJis.h"
#include "graphics/BoundedOperators.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"
#include "script/commands/CommandSupport.h"

namespace vx::commands {

namespace {

using script::ScriptMachine;
using script::commands::fail;

constexpr auto kWindow = script::command("WINDOW"), kWindowHide = script::command("WINDOW_HIDE"),
               kWindowInfo = script::command("WINDOW_INFO");
constexpr int kWindowSlot = kWindow.slot, kWindowHideSlot = kWindowHide.slot,
              kWindowInfoSlot = kWindowInfo.slot;
constexpr int kNewWindowSize = 128;
constexpr size_t kTitleBytes = 260;
constexpr int kLargestSide = 8192;
constexpr const char* kEmptySetUtf8 =
    "サイズが 0x0 のレイヤセットを表示対象に指定することは出来ません。";

// The WINDOW parameters the handler reads.
enum Param : int {
  kNumber = kWindow.param("window"),
  kTitle = kWindow.param("title"),
  kAlpha = kWindow.param("alpha"),
  kShown = kWindow.param("visible"),
  kX = kWindow.param("x"),
  kY = kWindow.param("y"),
  kZOrder = kWindow.param("z_order"),
  kWidth = kWindow.param("width"),
  kHeight = kWindow.param("height"),
  kDisplayWidth = kWindow.param("display_width"),
  kDisplayHeight = kWindow.param("display_height"),
  kForeground = kWindow.param("foreground"),
  kMaximiseBox = kWindow.param("maximise_box"),
  kFullscreen = kWindow.param("fullscreen"),
  kMinimise = kWindow.param("minimise"),
  kMaximise = kWindow.param("maximise"),
  kAllowMaximise = kWindow.param("allow_maximise"),
  kAllowMinimise = kWindow.param("allow_minimise"),
  kCloseMode = kWindow.param("close_mode"),
  kFlashCount = kWindow.param("flash_count"),
  kFlashFlags = kWindow.param("flash_flags"),
  kLayerSet = kWindow.param("layer_set"),
  kMenu = kWindow.param("menu"),
  kIcon = kWindow.param("icon"),
  kDragLayer = kWindow.param("drag_layer"),
  kResizable = kWindow.param("resizable"),
};

// A number argument applied to the current value with its assignment operator.
int64_t applied(const script::ArgumentBinder& a, int p, int64_t current) {
  const uint8_t op = a.assignOperator(p);
  return applyBounded(static_cast<AssignOperator>(op > 4 ? 0 : op), current, a.value(p));
}

int clampSide(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 1, kLargestSide));
}

std::string commandName(ScriptMachine& m, int slot) {
  return std::string(m.commands.name(slot));
}
std::string parameterName(ScriptMachine& m, int slot, int p) {
  return std::string(m.commands.parameterName(slot, p));
}

// Argument 22: the menu bar built from a set of the menu tree; an empty path removes it.
bool attachMenu(Engine& e, GameWindow& w, std::string_view name) {
  std::string path;
  if (!name.empty()) {
    ResolvedPath resolved = e.trees.menus.resolve(name);
    if (resolved.kind < 0) {
      reportFailure(e.messages, resolved.failure, true);
      return false;
    }
    path = std::move(resolved.path);
  }
  if (!menus::attachMenuBar(e, w, path)) {
    e.messages.reportScript(msg::kLayerMissing, true,
                            {commandName(e.script, kWindowSlot), std::string(name)});
    return false;
  }
  w.menuPath = std::move(path);
  return true;
}

bool exists(const GameWindow& w) {
  return w.existence == 1 && w.handle;
}

// Sizes are fixed while the window is full screen or maximised.
bool sizeLocked(const Engine& e, const GameWindow& w) {
  if (w.number == 0) return e.windows.fullscreen || e.windows.maximised;
  return w.handle && w.handle->maximized();
}

// A layer named by a script: found by its path in the current layer directory, leaf
// or set. Reports the path error or 101250 and returns nullptr.
ObjectNode* findNamedLayer(Engine& e, int slot, std::string_view name, bool setOnly) {
  ScriptMachine& m = e.script;
  ResolvedPath path = e.trees.layers.resolve(name);
  if (path.kind < 0) {
    reportFailure(e.messages, path.failure, true);
    return nullptr;
  }
  ObjectNode* node = e.trees.layers.find(path.path, 1);
  if (!node && !setOnly) node = e.trees.layers.find(path.path, 0);
  if (!node || !layerOf(node)) {
    fail(m, msg::kLayerMissing, {commandName(m, slot), std::string(name)});
    return nullptr;
  }
  return node;
}

void applyLogicalSize(Engine& e, GameWindow& w, const script::ArgumentBinder& a) {
  if (!a.has(kWidth) && !a.has(kHeight)) return;
  if (exists(w) && sizeLocked(e, w)) return;
  const int width = a.has(kWidth) ? clampSide(applied(a, kWidth, w.logicalWidth)) : w.logicalWidth;
  const int height =
      a.has(kHeight) ? clampSide(applied(a, kHeight, w.logicalHeight)) : w.logicalHeight;
  const bool changed = width != w.logicalWidth || height != w.logicalHeight;
  w.logicalWidth = width;
  w.logicalHeight = height;
  if (changed && exists(w)) resizeClient(e, w, width, height);
}

// Arguments 9 and 10: the displayed size by one side, the other in proportion.
void applyDisplayedSize(Engine& e, GameWindow& w, const script::ArgumentBinder& a, int p) {
  if (!a.has(p) || !exists(w) || sizeLocked(e, w) || w.logicalWidth <= 0 || w.logicalHeight <= 0)
    return;
  int clientWidth = 0, clientHeight = 0;
  w.handle->clientSize(clientWidth, clientHeight);
  const int64_t requested = applied(a, p, p == kDisplayWidth ? clientWidth : clientHeight);
  int width = 0, height = 0;
  if (p == kDisplayWidth) {
    width = clampSide(std::min<int64_t>(
        requested, e.process.desktopWidth > 0 ? e.process.desktopWidth : requested));
    height = clampSide(int64_t{width} * w.logicalHeight / w.logicalWidth);
  } else {
    height = clampSide(std::min<int64_t>(
        requested, e.process.desktopHeight > 0 ? e.process.desktopHeight : requested));
    width = clampSide(int64_t{height} * w.logicalWidth / w.logicalHeight);
  }
  w.handle->setClientSize(width, height);
  updateDisplayFit(e, w);
  redrawWindow(w);
}

void minimiseOwn(GameWindow& w) {
  if (!w.handle || w.handle->minimized()) return;
  w.ownMinimise = true;
  w.handle->minimize();
}

}  // namespace

int8_t window(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWindowSlot) != 0) return -1;
  const script::ArgumentBinder& a = m.args;
  const int n = static_cast<int>(a.value(kNumber));
  GameWindows& all = e.windows;
  GameWindow& w = all[n];

  applyLogicalSize(e, w, a);
  applyDisplayedSize(e, w, a, kDisplayWidth);
  applyDisplayedSize(e, w, a, kDisplayHeight);

  if (!exists(w)) {
    if (n == 0) return 0;  // the main window has closed: the run is ending
    if (!a.has(kTitle)) return fail(m, msg::kNewWindowWithoutTitle, {commandName(m, kWindowSlot)});
    if (!a.has(kWidth)) w.logicalWidth = kNewWindowSize;
    if (!a.has(kHeight)) w.logicalHeight = kNewWindowSize;
    if (!createSubWindow(e, n)) return -1;
  }

  if (a.has(kTitle)) {
    std::string title(a.text(kTitle).substr(0, kTitleBytes));
    w.title = title.empty() ? " " : title;
    w.handle->setTitle(sjis::toUtf8Lossy(w.title));
  }
  // The opacity is kept for the scripts to read; the window is not made translucent.
  if (a.has(kAlpha))
    w.alpha = static_cast<int>(std::clamp<int64_t>(applied(a, kAlpha, w.alpha), 0, 256));
  if (a.has(kShown)) {
    w.shown = a.value(kShown) != 0;
    w.handle->setVisible(w.shown);
    if (w.shown) redrawWindow(w);
  }
  if (a.has(kX) || a.has(kY)) {
    if (a.has(kX)) w.x = static_cast<int>(applied(a, kX, w.x));
    if (a.has(kY)) w.y = static_cast<int>(applied(a, kY, w.y));
    w.handle->setPosition(w.x, w.y);
  }
  if (a.has(kZOrder)) {
    const int64_t order = a.value(kZOrder);
    if (n == 0 && order == 3)
      return fail(m, msg::kBadWindowArgument,
                  {commandName(m, kWindowSlot), parameterName(m, kWindowSlot, kZOrder), order});
    if (order >= 0 && order <= 3)
      w.handle->setZOrder(static_cast<platform::ZOrder>(order), all.main().handle.get());
  }
  if (a.has(kAllowMaximise)) w.maximiseAllowed = a.value(kAllowMaximise) != 0;
  if (a.has(kAllowMinimise)) w.minimiseAllowed = a.value(kAllowMinimise) != 0;
  if (a.has(kCloseMode)) {
    const int64_t mode = a.value(kCloseMode);
    if (n == 0 && (mode < 0 || mode > 2))
      return fail(m, msg::kBadWindowArgument,
                  {commandName(m, kWindowSlot), parameterName(m, kWindowSlot, kCloseMode), mode});
    if (mode >= 0 && mode <= 3) w.closeMode = static_cast<GameWindow::CloseMode>(mode);
  }
  if (a.has(kFlashCount) || a.has(kFlashFlags)) {
    // Without flags the caption and the task-bar button both flash.
    constexpr int64_t kFlashAll = 3;
    w.handle->flash(static_cast<int>(a.value(kFlashCount, 0)),
                    static_cast<int>(a.value(kFlashFlags, kFlashAll)));
  }
  if (a.has(kLayerSet)) {
    ObjectNode* set = findNamedLayer(e, kWindowSlot, a.text(kLayerSet), true);
    if (!set) return -1;
    const Layer* layer = layerOf(set);
    if (layer->width == 0 && layer->height == 0) {
      e.messages.showBox("", sjis::fromUtf8(kEmptySetUtf8).value_or(""));
      e.process.abortFlag = 1;
      return -1;
    }
    setDisplaySet(e, w, set);
  }
  if (a.has(kMenu) && !attachMenu(e, w, a.text(kMenu))) return -1;
  if (a.has(kIcon)) {
    ObjectNode* node = findNamedLayer(e, kWindowSlot, a.text(kIcon), false);
    if (!node) return -1;
    if (const LayerSurface* surface = layerOf(node)->display())
      w.handle->setIcon(platform::PictureView{surface->data(), surface->width(), surface->height(),
                                              static_cast<int>(surface->pitch())});
  }
  if (a.has(kDragLayer)) {
    w.dragLayer.clear();
    if (!a.text(kDragLayer).empty()) {
      ResolvedPath path = e.trees.layers.resolve(a.text(kDragLayer));
      if (path.kind < 0) {
        reportFailure(e.messages, path.failure, true);
        return -1;
      }
      w.dragLayer = path.path;
    }
    installDragTest(e, w);
  }
  if (a.has(kMaximiseBox) && !(n == 0 && all.fullscreen))
    w.handle->setMaximizable(a.value(kMaximiseBox) == 1);
  if (a.has(kForeground) && a.value(kForeground) == 1) w.handle->raise();
  if (a.has(kFullscreen) && n == 0) setFullScreen(e, a.value(kFullscreen) != 0);
  if (a.has(kMinimise)) {
    switch (a.value(kMinimise)) {
      case 0:
        w.handle->restore();
        if (n == 0) leaveMaximised(e);
        redrawWindow(w);
        break;
      case 1:
        minimiseOwn(all.main());
        break;
      case 2:
        minimiseOwn(w);
        w.handle->setVisible(false);
        w.shown = false;
        break;
      default:
        break;
    }
  }
  if (a.has(kMaximise)) {
    const bool maximised = n == 0 ? all.maximised : w.handle->maximized();
    if (!maximised)
      maximiseWindow(e, n, false);
    else if (n == 0)
      leaveMaximised(e);
    else
      w.handle->restore();
  }
  if (a.has(kResizable) && n == 0) {
    all.resizable = a.value(kResizable) != 0;
    if (!all.fullscreen && !all.maximised) w.handle->setResizable(all.resizable);
  }
  return m.engineAborted() ? -1 : 0;
}

int8_t windowHide(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWindowHideSlot) != 0) return -1;
  constexpr int kHideNumber = kWindowHide.param("window");
  const int64_t n = m.args.value(kHideNumber);
  if (n == 0)
    return fail(
        m, msg::kHideMainWindow,
        {commandName(m, kWindowHideSlot), parameterName(m, kWindowHideSlot, kHideNumber), n});
  GameWindow& w = e.windows[static_cast<int>(n)];
  if (exists(w)) {
    w.handle->setVisible(false);
    w.shown = false;
  }
  return 0;
}

int8_t windowInfo(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWindowInfoSlot) != 0) return -1;
  const script::ArgumentBinder& a = m.args;
  const script::VariableReference dest = m.args.destination(kWindowInfo.param("result"));
  const GameWindow& w = e.windows[static_cast<int>(a.value(kWindowInfo.param("window")))];
  const bool present = exists(w);
  if (a.has(kWindowInfo.param("exists"))) {
    m.storeNumber(dest, present ? 1 : 0);
    return m.engineAborted() ? -1 : 0;
  }
  if (!present) return 0;  // only the existence query answers for a missing window
  if (a.has(kWindowInfo.param("title"))) {
    m.storeText(dest, w.title);
    return m.engineAborted() ? -1 : 0;
  }
  const bool main = w.number == 0;
  int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0, clientWidth = 0, clientHeight = 0;
  w.handle->position(x, y);
  w.handle->frameExtents(left, top, right, bottom);
  w.handle->clientSize(clientWidth, clientHeight);
  // The queries in parameter order; the first one given answers.
  const struct {
    int param;
    int64_t value;
  } kAnswers[] = {
      {kWindowInfo.param("alpha"), w.alpha},
      {kWindowInfo.param("visible"), w.shown ? 1 : 0},
      {kWindowInfo.param("active"), w.active ? 1 : 0},
      {kWindowInfo.param("x"), x - left},  // the window rectangle includes the frame
      {kWindowInfo.param("y"), y - top},
      {kWindowInfo.param("width"), w.logicalWidth},
      {kWindowInfo.param("height"), w.logicalHeight},
      {kWindowInfo.param("client_width"), clientWidth},
      {kWindowInfo.param("client_height"), clientHeight},
      {kWindowInfo.param("fullscreen"),
       (main ? e.windows.fullscreen : w.handle->fullscreen()) ? 1 : 0},
      {kWindowInfo.param("maximised"),
       (main ? e.windows.maximised : w.handle->maximized()) ? 1 : 0},
      {kWindowInfo.param("minimised"), w.handle->minimized() ? 1 : 0},
  };
  for (const auto& answer : kAnswers) {
    if (!a.has(answer.param)) continue;
    m.storeNumber(dest, answer.value);
    break;
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::commands
