/*
 * Carries out the script commands WINDOW, WINDOW_HIDE and WINDOW_INFO on the engine's game
 * windows. WINDOW binds its arguments, then a WindowChange runs a fixed list of steps on the
 * chosen window. Each step reads only the parameters it owns and either lets the next step run or
 * ends the command with 0 or -1. Sizes are set before the create step so that a new sub-window
 * opens at its requested size. Steps after create use the window handle directly. WINDOW_HIDE
 * hides an existing sub-window. WINDOW_INFO stores one answer in the result variable: existence,
 * the title, or the first numeric query given.
 */
#include "app/commands/WindowCommands.h"

#include <algorithm>
#include <string>

#include "app/Engine.h"
#include "app/ScreenModes.h"
#include "app/WindowDrag.h"
#include "app/menus/MenuRuntime.h"
#include "base/ShiftJis.h"
#include "graphics/BoundedOperators.h"
#include "graphics/commands/DisplayedPixels.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"
#include "script/commands/CommandSupport.h"

namespace vx::commands {

namespace {

using script::ScriptMachine;
using script::commands::fail;

// Each descriptor is looked up by name at compile time; its slot identifies the command when
// binding arguments and naming it in messages.
constexpr auto kWindow = script::command("WINDOW"), kWindowHide = script::command("WINDOW_HIDE"),
               kWindowInfo = script::command("WINDOW_INFO");
constexpr int kWindowSlot = kWindow.slot, kWindowHideSlot = kWindowHide.slot,
              kWindowInfoSlot = kWindowInfo.slot;
// The logical side given to a new sub-window for a width or height that WINDOW does not set.
constexpr int kNewWindowSize = 128;
// Titles are cut to this many bytes before they are stored and shown.
constexpr size_t kTitleBytes = 260;
// The upper bound used by clampSide for every logical and displayed side.
constexpr int kLargestSide = 8192;
// Converted to Shift JIS and shown in a message box when a 0x0 layer set is chosen for display.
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

// Keeps a side within 1..8192, so 0 becomes 1 and 10000 becomes 8192.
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
  // An empty name skips resolving, so `path` stays empty and attachMenuBar removes the bar.
  if (!name.empty()) {
    ResolvedPath resolved = e.trees.menus.resolve(name);
    if (resolved.kind < 0) {
      reportFailure(e.messages, resolved.failure, true);
      return false;
    }
    path = std::move(resolved.path);
  }
  // Failure here means no set exists at the resolved path, which is reported with the name the
  // script gave.
  if (!menus::attachMenuBar(e, w, path)) {
    e.messages.reportScript(msg::kLayerMissing, true,
                            {commandName(e.script, kWindowSlot), std::string(name)});
    return false;
  }
  // The stored path changes only after the bar was attached or removed successfully.
  w.menuPath = std::move(path);
  return true;
}

// A window counts only when its existence state is 1 and it still has a platform handle.
bool exists(const GameWindow& w) {
  return w.existence == 1 && w.handle;
}

// Sizes are fixed while the window is full screen or maximised.
bool sizeLocked(const Engine& e, const GameWindow& w) {
  // The main window's locks come from the engine-wide full-screen and maximised flags, while a
  // sub-window asks its handle.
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
  // The path is looked up with kind 1 first and, unless setOnly, with kind 0 after that.
  ObjectNode* node = e.trees.layers.find(path.path, 1);
  if (!node && !setOnly) node = e.trees.layers.find(path.path, 0);
  // A node without a layer record is reported the same way as a missing node.
  if (!node || !layerOf(node)) {
    fail(m, msg::kLayerMissing, {commandName(m, slot), std::string(name)});
    return nullptr;
  }
  return node;
}

// Either side alone may be given, and the other keeps its stored value. For a window that does not
// exist yet, only the stored sizes change, and create uses them.
void applyLogicalSize(Engine& e, GameWindow& w, const script::ArgumentBinder& a) {
  if (!a.has(kWidth) && !a.has(kHeight)) return;
  // An existing window that is full screen or maximised ignores both sides.
  if (exists(w) && sizeLocked(e, w)) return;
  const int width = a.has(kWidth) ? clampSide(applied(a, kWidth, w.logicalWidth)) : w.logicalWidth;
  const int height =
      a.has(kHeight) ? clampSide(applied(a, kHeight, w.logicalHeight)) : w.logicalHeight;
  const bool changed = width != w.logicalWidth || height != w.logicalHeight;
  w.logicalWidth = width;
  w.logicalHeight = height;
  // The client area is resized only when a side actually changed and the window exists.
  if (changed && exists(w)) resizeClient(e, w, width, height);
}

// Arguments 9 and 10: the displayed size by one side, the other in proportion.
void applyDisplayedSize(Engine& e, GameWindow& w, const script::ArgumentBinder& a, int p) {
  // The proportion needs a positive logical size, and the displayed size applies only to an
  // existing, unlocked window.
  if (!a.has(p) || !exists(w) || sizeLocked(e, w) || w.logicalWidth <= 0 || w.logicalHeight <= 0)
    return;
  int clientWidth = 0, clientHeight = 0;
  w.handle->clientSize(clientWidth, clientHeight);
  // The operator applies to the current client side, not to the logical side.
  const int64_t requested = applied(a, p, p == kDisplayWidth ? clientWidth : clientHeight);
  int width = 0, height = 0;
  if (p == kDisplayWidth) {
    // When the desktop width is known, it caps the request.
    width = clampSide(std::min<int64_t>(
        requested, e.process.desktopWidth > 0 ? e.process.desktopWidth : requested));
    // For example, a logical size of 640x480 with a display width of 800 gives a height of 800 *
    // 480 / 640 = 600.
    height = clampSide(int64_t{width} * w.logicalHeight / w.logicalWidth);
  } else {
    height = clampSide(std::min<int64_t>(
        requested, e.process.desktopHeight > 0 ? e.process.desktopHeight : requested));
    width = clampSide(int64_t{height} * w.logicalWidth / w.logicalHeight);
  }
  w.handle->setClientSize(width, height);
  // The fit is recomputed after the client size changes and before the redraw, so the picture is
  // drawn at the new scale.
  updateDisplayFit(e, w);
  redrawWindow(w);
}

// Sets ownMinimise just before minimising; a window without a handle or one already minimised is
// left as it is.
void minimiseOwn(GameWindow& w) {
  if (!w.handle || w.handle->minimized()) return;
  w.ownMinimise = true;
  w.handle->minimize();
}

// One run of WINDOW on one window: the steps of kSteps in order, each applying the
// arguments it owns. A step answers kGoOn, or the handler's result when the command
// ends there (0 quietly, -1 after a message).
class WindowChange {
 public:
  // Caches references into the engine; w_ refers to the window slot `number` of e.windows.
  WindowChange(Engine& e, int number)
      : e_(e),
        m_(e.script),
        a_(e.script.args),
        all_(e.windows),
        w_(e.windows[number]),
        n_(number) {}

  int8_t run();

 private:
  // Kept distinct from the command results 0 and -1 so that run can tell "continue" from "end".
  static constexpr int8_t kGoOn = 1;
  using Step = int8_t (WindowChange::*)();

  int8_t sizes();
  int8_t create();
  int8_t title();
  int8_t alpha();
  int8_t visibility();
  int8_t position();
  int8_t zOrder();
  int8_t allowances();
  int8_t closeMode();
  int8_t flashing();
  int8_t layerSet();
  int8_t menu();
  int8_t icon();
  int8_t dragLayer();
  int8_t maximiseBox();
  int8_t foreground();
  int8_t fullscreen();
  int8_t minimise();
  int8_t maximise();
  int8_t resizable();

  // Reports kBadWindowArgument with the command name, the parameter name and the rejected value,
  // and returns what fail returns.
  int8_t badArgument(int p, int64_t value) {
    return fail(m_, msg::kBadWindowArgument,
                {commandName(m_, kWindowSlot), parameterName(m_, kWindowSlot, p), value});
  }

  // The order is the command's: sizes before the window exists, so that a new
  // window is created at its size, and the window states last.
  static constexpr Step kSteps[] = {
      &WindowChange::sizes,      &WindowChange::create,     &WindowChange::title,
      &WindowChange::alpha,      &WindowChange::visibility, &WindowChange::position,
      &WindowChange::zOrder,     &WindowChange::allowances, &WindowChange::closeMode,
      &WindowChange::flashing,   &WindowChange::layerSet,   &WindowChange::menu,
      &WindowChange::icon,       &WindowChange::dragLayer,  &WindowChange::maximiseBox,
      &WindowChange::foreground, &WindowChange::fullscreen, &WindowChange::minimise,
      &WindowChange::maximise,   &WindowChange::resizable,
  };

  Engine& e_;
  ScriptMachine& m_;
  const script::ArgumentBinder& a_;
  GameWindows& all_;
  GameWindow& w_;
  const int n_;
};

// The first step that answers anything but kGoOn ends the command with that answer. If every step
// goes on, the result is -1 only when the engine was aborted meanwhile.
int8_t WindowChange::run() {
  for (Step step : kSteps)
    if (int8_t r = (this->*step)(); r != kGoOn) return r;
  return m_.engineAborted() ? -1 : 0;
}

int8_t WindowChange::sizes() {
  applyLogicalSize(e_, w_, a_);
  applyDisplayedSize(e_, w_, a_, kDisplayWidth);
  applyDisplayedSize(e_, w_, a_, kDisplayHeight);
  return kGoOn;
}

// A missing sub-window is created (it needs a title); the main window is missing only
// when it has closed and the run is ending.
int8_t WindowChange::create() {
  if (exists(w_)) return kGoOn;
  // A missing main window ends the command quietly with 0.
  if (n_ == 0) return 0;
  if (!a_.has(kTitle)) return fail(m_, msg::kNewWindowWithoutTitle, {commandName(m_, kWindowSlot)});
  // Sides that WINDOW gives were already stored by sizes; only the missing ones default to 128.
  if (!a_.has(kWidth)) w_.logicalWidth = kNewWindowSize;
  if (!a_.has(kHeight)) w_.logicalHeight = kNewWindowSize;
  // A failed creation ends the command with -1.
  return createSubWindow(e_, n_) ? kGoOn : -1;
}

int8_t WindowChange::title() {
  if (!a_.has(kTitle)) return kGoOn;
  std::string title(a_.text(kTitle).substr(0, kTitleBytes));
  // An empty title is stored as a single space.
  w_.title = title.empty() ? " " : title;
  // Titles are kept in Shift JIS and converted to UTF-8 only for the platform.
  w_.handle->setTitle(sjis::toUtf8Lossy(w_.title));
  return kGoOn;
}

// The opacity is kept for the scripts to read; the window is not made translucent.
int8_t WindowChange::alpha() {
  // The result is clamped to 0..256 whatever the operator produced.
  if (a_.has(kAlpha))
    w_.alpha = static_cast<int>(std::clamp<int64_t>(applied(a_, kAlpha, w_.alpha), 0, 256));
  return kGoOn;
}

int8_t WindowChange::visibility() {
  if (!a_.has(kShown)) return kGoOn;
  // Any non-zero value shows the window, and showing it also redraws it.
  w_.shown = a_.value(kShown) != 0;
  w_.handle->setVisible(w_.shown);
  if (w_.shown) redrawWindow(w_);
  return kGoOn;
}

int8_t WindowChange::position() {
  if (!a_.has(kX) && !a_.has(kY)) return kGoOn;
  // A coordinate that is not given keeps its stored value, so the window moves along one axis
  // only.
  if (a_.has(kX)) w_.x = static_cast<int>(applied(a_, kX, w_.x));
  if (a_.has(kY)) w_.y = static_cast<int>(applied(a_, kY, w_.y));
  w_.handle->setPosition(w_.x, w_.y);
  return kGoOn;
}

int8_t WindowChange::zOrder() {
  if (!a_.has(kZOrder)) return kGoOn;
  const int64_t order = a_.value(kZOrder);
  // Order 3 is refused for the main window. Any value outside 0..3 is ignored without a message.
  // Sub-windows are placed relative to the main window's handle.
  if (n_ == 0 && order == 3) return badArgument(kZOrder, order);
  if (order >= 0 && order <= 3)
    w_.handle->setZOrder(static_cast<platform::ZOrder>(order), all_.main().handle.get());
  return kGoOn;
}

int8_t WindowChange::allowances() {
  if (a_.has(kAllowMaximise)) w_.maximiseAllowed = a_.value(kAllowMaximise) != 0;
  if (a_.has(kAllowMinimise)) w_.minimiseAllowed = a_.value(kAllowMinimise) != 0;
  return kGoOn;
}

int8_t WindowChange::closeMode() {
  if (!a_.has(kCloseMode)) return kGoOn;
  const int64_t mode = a_.value(kCloseMode);
  // The main window accepts modes 0..2 and fails on anything else. A sub-window also takes 3 and
  // silently ignores the rest.
  if (n_ == 0 && (mode < 0 || mode > 2)) return badArgument(kCloseMode, mode);
  if (mode >= 0 && mode <= 3) w_.closeMode = static_cast<GameWindow::CloseMode>(mode);
  return kGoOn;
}

int8_t WindowChange::flashing() {
  if (!a_.has(kFlashCount) && !a_.has(kFlashFlags)) return kGoOn;
  // Without flags the caption and the task-bar button both flash.
  constexpr int64_t kFlashAll = 3;
  // Either parameter alone starts flashing; a missing count passes 0.
  w_.handle->flash(static_cast<int>(a_.value(kFlashCount, 0)),
                   static_cast<int>(a_.value(kFlashFlags, kFlashAll)));
  return kGoOn;
}

int8_t WindowChange::layerSet() {
  if (!a_.has(kLayerSet)) return kGoOn;
  ObjectNode* set = findNamedLayer(e_, kWindowSlot, a_.text(kLayerSet), true);
  if (!set) return -1;
  const Layer* layer = layerOf(set);
  // Only a set with both sides 0 is refused. The box is shown and the engine's abort flag is set
  // before the command ends with -1.
  if (layer->width == 0 && layer->height == 0) {
    e_.messages.showBox("", sjis::fromUtf8(kEmptySetUtf8).value_or(""));
    e_.process.abortFlag = 1;
    return -1;
  }
  setDisplaySet(e_, w_, set);
  return kGoOn;
}

// The menu bar built from a set of the menu tree; an empty path removes it.
int8_t WindowChange::menu() {
  if (a_.has(kMenu) && !attachMenu(e_, w_, a_.text(kMenu))) return -1;
  return kGoOn;
}

int8_t WindowChange::icon() {
  if (!a_.has(kIcon)) return kGoOn;
  // Unlike layer_set, the icon may come from a leaf layer as well as a set.
  ObjectNode* node = findNamedLayer(e_, kWindowSlot, a_.text(kIcon), false);
  if (!node) return -1;
  // The icon is the layer as it looks now, toned even before its first frame.
  const std::optional<const LayerSurface*> displayed =
      graphics::displayedPixels(e_, *layerOf(node));
  // No result ends the command with -1. A null surface leaves the icon unchanged, and the command
  // goes on.
  if (!displayed) return -1;
  if (const LayerSurface* surface = *displayed)
    w_.handle->setIcon(platform::PictureView{surface->data(), surface->width(), surface->height(),
                                             static_cast<int>(surface->pitch())});
  return kGoOn;
}

int8_t WindowChange::dragLayer() {
  if (!a_.has(kDragLayer)) return kGoOn;
  // Clearing first makes an empty text remove the drag layer; the drag test is installed again in
  // both cases.
  w_.dragLayer.clear();
  if (!a_.text(kDragLayer).empty()) {
    ResolvedPath path = e_.trees.layers.resolve(a_.text(kDragLayer));
    if (path.kind < 0) {
      reportFailure(e_.messages, path.failure, true);
      return -1;
    }
    w_.dragLayer = path.path;
  }
  installDragTest(e_, w_);
  return kGoOn;
}

int8_t WindowChange::maximiseBox() {
  // Ignored for the main window while it is full screen. Only the value 1 enables the box, and any
  // other value disables it.
  if (a_.has(kMaximiseBox) && !(n_ == 0 && all_.fullscreen))
    w_.handle->setMaximizable(a_.value(kMaximiseBox) == 1);
  return kGoOn;
}

int8_t WindowChange::foreground() {
  // Only the value 1 raises the window; other values do nothing.
  if (a_.has(kForeground) && a_.value(kForeground) == 1) w_.handle->raise();
  return kGoOn;
}

int8_t WindowChange::fullscreen() {
  // Only the main window goes full screen; the argument is ignored for sub-windows.
  if (a_.has(kFullscreen) && n_ == 0) setFullScreen(e_, a_.value(kFullscreen) != 0);
  return kGoOn;
}

// 0 restores the window, 1 minimises the main window, 2 minimises and hides this one.
int8_t WindowChange::minimise() {
  if (!a_.has(kMinimise)) return kGoOn;
  switch (a_.value(kMinimise)) {
    case 0:
      w_.handle->restore();
      if (n_ == 0) leaveMaximised(e_);
      redrawWindow(w_);
      break;
    case 1:
      // Value 1 minimises the main window even when WINDOW names a sub-window.
      minimiseOwn(all_.main());
      break;
    case 2:
      minimiseOwn(w_);
      w_.handle->setVisible(false);
      w_.shown = false;
      break;
    default:
      break;
  }
  return kGoOn;
}

// Toggles: a maximised window is restored, any other is maximised.
int8_t WindowChange::maximise() {
  if (!a_.has(kMaximise)) return kGoOn;
  // The main window's state comes from the engine flag, and a sub-window's from its handle.
  const bool maximised = n_ == 0 ? all_.maximised : w_.handle->maximized();
  if (!maximised)
    maximiseWindow(e_, n_, false);
  else if (n_ == 0)
    leaveMaximised(e_);
  else
    w_.handle->restore();
  return kGoOn;
}

int8_t WindowChange::resizable() {
  if (!a_.has(kResizable) || n_ != 0) return kGoOn;
  all_.resizable = a_.value(kResizable) != 0;
  // The flag is stored for the main window only. It reaches the handle only while the window is
  // neither full screen nor maximised.
  if (!all_.fullscreen && !all_.maximised) w_.handle->setResizable(all_.resizable);
  return kGoOn;
}

}  // namespace

int8_t window(Engine& e) {
  // A bind failure ends with -1. The window number is cast from the bound value without a range
  // check in this function.
  if (e.script.args.bind(kWindowSlot) != 0) return -1;
  return WindowChange(e, static_cast<int>(e.script.args.value(kNumber))).run();
}

int8_t windowHide(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWindowHideSlot) != 0) return -1;
  constexpr int kHideNumber = kWindowHide.param("window");
  const int64_t n = m.args.value(kHideNumber);
  // The main window cannot be hidden. Any other number that has no existing window is accepted
  // silently with 0.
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

// One query answers per call, by priority. `exists` answers even for a missing window, then
// `title`, then the first query given in kAnswers' order. A missing window stores nothing for the
// other queries.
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
  // When no query parameter is given, nothing is stored and the result depends only on the abort
  // state.
  for (const auto& answer : kAnswers) {
    if (!a.has(answer.param)) continue;
    m.storeNumber(dest, answer.value);
    break;
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::commands
