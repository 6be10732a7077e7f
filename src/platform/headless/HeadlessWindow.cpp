/*
 * Stands in for a desktop window. Each instance registers itself under its number in the shared
 * map and keeps its geometry and flags in state_. Every change is reported by pushing an event,
 * carrying the current geometry, onto the shared queue the platform polls. Z-order and focus are
 * shared fields changed by moveToFront, raise and setZOrder. The saved size and position carry the
 * windowed geometry across maximise and full screen. present copies the dirty part of each picture
 * into a kept texture and scales it into client_, which tests read back and the menu painters draw
 * over.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/PictureScaler.h"
#include "platform/headless/HeadlessMenuPainter.h"

namespace vx::platform::headless {

HeadlessWindow::HeadlessWindow(int number, const WindowConfig& config,
                               std::shared_ptr<HeadlessShared> shared)
    : number_(number), shared_(std::move(shared)) {
  state_.title = config.title;
  state_.className = config.className;
  state_.width = std::max(config.width, 1);
  state_.height = std::max(config.height, 1);
  state_.x = config.x;
  state_.y = config.y;
  state_.visible = config.visible;
  state_.resizable = config.resizable;
  // -1 asks for a centred window, as the SDL backend does.
  if (state_.x == -1) state_.x = std::max((shared_->desktop.width - state_.width) / 2, 0);
  if (state_.y == -1) state_.y = std::max((shared_->desktop.height - state_.height) / 2, 0);
  // A second window with the same number replaces this entry. The destructor then erases only an
  // entry that still points to itself.
  shared_->windows[number_] = this;
  moveToFront();
  // A newly shown window takes the keyboard focus when no other window has it, as on
  // a desktop; without it the engine would read every key as released.
  if (state_.visible && shared_->focusedWindow < 0) {
    // The event is queued before focusedWindow is set, so the engine hears of the focus even
    // though no raise happened.
    queue(EventType::WindowFocusGained);
    shared_->focusedWindow = number_;
  }
}

HeadlessWindow::~HeadlessWindow() {
  auto it = shared_->windows.find(number_);
  // The pointer check keeps a destroyed, replaced window from removing its successor.
  if (it != shared_->windows.end() && it->second == this) {
    shared_->windows.erase(it);
    std::erase(shared_->zOrder, number_);
  }
  if (shared_->focusedWindow == number_) shared_->focusedWindow = -1;
}

void HeadlessWindow::queue(EventType type) {
  Event event;
  event.type = type;
  event.window = number_;
  event.x = state_.x;
  event.y = state_.y;
  event.width = state_.width;
  event.height = state_.height;
  shared_->events.push_back(event);
}

void HeadlessWindow::resizeClient(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Sizes below 1 become 1. An unchanged size queues no WindowResized.
  if (width == state_.width && height == state_.height) return;
  state_.width = width;
  state_.height = height;
  queue(EventType::WindowResized);
}

void HeadlessWindow::resizeByUser(int width, int height) {
  // A user resize is ignored while the window is full screen or minimised, and it ends the
  // maximised state.
  if (state_.fullscreen || state_.minimized) return;
  state_.maximized = false;
  resizeClient(width, height);
}

void HeadlessWindow::setClientSize(int width, int height) {
  // A full-screen or maximised window keeps the size the desktop gives it.
  if (state_.fullscreen || state_.maximized) {
    // The size is only saved, so leaving full screen or maximise restores to it.
    savedWidth_ = std::max(width, 1);
    savedHeight_ = std::max(height, 1);
    return;
  }
  resizeClient(width, height);
}

void HeadlessWindow::clientSize(int& width, int& height) const {
  width = state_.width;
  height = state_.height;
}

void HeadlessWindow::setPosition(int x, int y) {
  if (x == state_.x && y == state_.y) return;
  state_.x = x;
  state_.y = y;
  queue(EventType::WindowMoved);
}

void HeadlessWindow::position(int& x, int& y) const {
  x = state_.x;
  y = state_.y;
}

void HeadlessWindow::minimize() {
  if (state_.minimized) return;
  state_.minimized = true;
  queue(EventType::WindowMinimized);
}

void HeadlessWindow::maximize() {
  if (state_.maximized || state_.fullscreen) return;
  savedWidth_ = state_.width;
  savedHeight_ = state_.height;
  savedX_ = state_.x;
  savedY_ = state_.y;
  state_.maximized = true;
  state_.minimized = false;
  queue(EventType::WindowMaximized);
  // For example, a work area of {0, 0, 1920, 1040} with frame {8, 31, 8, 8} gives x = 8, y = 31
  // and a client of 1904×1001. WindowMaximized is queued before the resize event.
  const Rect area = workArea();
  const auto& f = shared_->frame;
  state_.x = area.x + f[0];
  state_.y = area.y + f[1];
  resizeClient(area.width - f[0] - f[2], area.height - f[1] - f[3]);
}

void HeadlessWindow::restore() {
  if (!state_.minimized && !state_.maximized) return;
  // A window minimised while maximised is restored back to maximised; only the minimised flag
  // clears.
  bool wasMaximized = state_.maximized && !state_.minimized;
  state_.minimized = false;
  if (wasMaximized) {
    state_.maximized = false;
    state_.x = savedX_;
    state_.y = savedY_;
    resizeClient(savedWidth_, savedHeight_);
  }
  queue(EventType::WindowRestored);
}

void HeadlessWindow::moveToFront() {
  auto& order = shared_->zOrder;
  std::erase(order, number_);
  // Windows kept on top stay in front of one that is merely raised.
  auto at = order.begin();
  // Topmost windows go to the very front. Others are inserted after the leading run of topmost
  // windows; entries not in the map end that run.
  if (!state_.topmost)
    while (at != order.end() && shared_->windows.count(*at) &&
           shared_->windows[*at]->state_.topmost)
      ++at;
  order.insert(at, number_);
}

void HeadlessWindow::raise() {
  state_.visible = true;
  moveToFront();
  if (shared_->focusedWindow == number_) return;
  // The old window's focus loss is queued before this window's gain.
  if (shared_->focusedWindow >= 0) {
    Event lost;
    lost.type = EventType::WindowFocusLost;
    lost.window = shared_->focusedWindow;
    shared_->events.push_back(lost);
  }
  queue(EventType::WindowFocusGained);
  shared_->focusedWindow = number_;
}

void HeadlessWindow::setZOrder(ZOrder order, Window* mainWindow) {
  auto& z = shared_->zOrder;
  switch (order) {
    case ZOrder::Top:
      moveToFront();
      break;
    case ZOrder::Topmost:
      state_.topmost = true;
      moveToFront();
      break;
    case ZOrder::Bottom:
      state_.topmost = false;
      std::erase(z, number_);
      z.push_back(number_);
      break;
    case ZOrder::BehindMain: {
      state_.topmost = false;
      std::erase(z, number_);
      auto main = std::find_if(z.begin(), z.end(), [&](int n) {
        return shared_->windows.count(n) && shared_->windows[n] == mainWindow;
      });
      // BehindMain places the window just after the main window. If the main window is not in the
      // list, it goes last.
      z.insert(main == z.end() ? z.end() : main + 1, number_);
      break;
    }
  }
}

void HeadlessWindow::frameExtents(int& left, int& top, int& right, int& bottom) const {
  const bool framed = !state_.fullscreen;
  left = framed ? shared_->frame[0] : 0;
  top = framed ? shared_->frame[1] : 0;
  // A windowed menu bar takes its room between the caption and the client area.
  if (framed && !menuBar_.empty()) top += kMenuBarHeight;
  right = framed ? shared_->frame[2] : 0;
  bottom = framed ? shared_->frame[3] : 0;
}

bool HeadlessWindow::setOpacity(float opacity) {
  state_.opacity = std::clamp(opacity, 0.0f, 1.0f);
  return true;
}

void HeadlessWindow::flash(int, int flags) {
  ++state_.flashCount;
  state_.lastFlashFlags = flags;
}

bool HeadlessWindow::setIcon(const PictureView& picture) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      picture.pitch < picture.width * 4)
    return false;
  state_.iconWidth = picture.width;
  state_.iconHeight = picture.height;
  iconPixels_ = packedRows(picture);
  return true;
}

void HeadlessWindow::setDragTest(DragTest test) {
  dragTest_ = std::move(test);
  state_.hasDragTest = static_cast<bool>(dragTest_);
}

Rect HeadlessWindow::displayBounds() const {
  return Rect{0, 0, shared_->current.width, shared_->current.height};
}

Rect HeadlessWindow::workArea() const {
  // A mode switch shrinks the desktop; the panels then cover nothing known.
  if (shared_->workArea.empty() || !(shared_->current == shared_->desktop)) return displayBounds();
  return shared_->workArea;
}

bool HeadlessWindow::setFullscreen(bool on, int width, int height) {
  if (!on) {
    if (!state_.fullscreen) return true;
    state_.fullscreen = false;
    state_.fullscreenMode = DisplayMode{0, 0, 0, 0};
    shared_->current = shared_->desktop;
    state_.x = savedX_;
    state_.y = savedY_;
    resizeClient(savedWidth_, savedHeight_);
    return true;
  }
  DisplayMode target = shared_->desktop;
  // Only a positive width and height ask for a listed mode. Otherwise the desktop mode is used and
  // fullscreenMode stays zero.
  if (width > 0 && height > 0) {
    auto mode = std::find_if(shared_->modes.begin(), shared_->modes.end(),
                             [&](const auto& m) { return m.width == width && m.height == height; });
    // An unlisted size or a refused switch fails and leaves the window as it was.
    if (mode == shared_->modes.end() || shared_->refuseModeSwitch) return false;
    target = *mode;
  }
  // Geometry is saved only from a plain window. A maximised window keeps the pre-maximise geometry
  // saved earlier.
  if (!state_.fullscreen && !state_.maximized) {
    savedWidth_ = state_.width;
    savedHeight_ = state_.height;
    savedX_ = state_.x;
    savedY_ = state_.y;
  }
  state_.fullscreen = true;
  state_.fullscreenMode = width > 0 && height > 0 ? target : DisplayMode{0, 0, 0, 0};
  shared_->current = target;
  state_.x = 0;
  state_.y = 0;
  resizeClient(target.width, target.height);
  return true;
}

bool HeadlessWindow::present(const PictureView& picture, const Rect& dirty, const Rect& destination,
                             ScaleFilter filter) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      picture.pitch < picture.width * 4)
    return false;
  const size_t rowBytes = size_t(picture.width) * 4;
  Rect upload = clipRect(dirty, picture.width, picture.height);
  // A new texture size reallocates the texture and uploads the whole picture.
  if (textureWidth_ != picture.width || textureHeight_ != picture.height) {
    // A new texture starts from the whole picture, whatever the dirty rectangle says.
    textureWidth_ = picture.width;
    textureHeight_ = picture.height;
    texture_.assign(rowBytes * picture.height, 0);
    upload = Rect{0, 0, picture.width, picture.height};
  }
  ++state_.presentCount;
  // Counts the pixels actually copied, so tests can check that only dirty areas were uploaded.
  if (!upload.empty()) state_.uploadedPixels += int64_t{upload.width} * upload.height;
  for (int y = upload.y; y < upload.y + upload.height; ++y) {
    // Copies row by row because the source pitch may be wider than the packed texture row.
    std::memcpy(texture_.data() + y * rowBytes + size_t(upload.x) * 4,
                picture.pixels + size_t(y) * picture.pitch + size_t(upload.x) * 4,
                size_t(upload.width) * 4);
  }
  PictureView shown{texture_.data(), textureWidth_, textureHeight_, int(rowBytes)};
  // The picture is scaled to the client size at the moment of presenting, and that size is what
  // lastPresented reports.
  clientWidth_ = state_.width;
  clientHeight_ = state_.height;
  drawScaled(shown, destination, filter, clientWidth_, clientHeight_, client_);
  presented_ = true;
  return true;
}

void HeadlessWindow::mousePosition(int& x, int& y) const {
  x = mouseX_;
  y = mouseY_;
}

void HeadlessWindow::warpMouse(int x, int y) {
  // The queued MouseMove passes through the platform's follow, which notes the same position
  // again.
  mouseX_ = x;
  mouseY_ = y;
  Event event;
  event.type = EventType::MouseMove;
  event.window = number_;
  event.x = x;
  event.y = y;
  shared_->events.push_back(event);
}

bool HeadlessWindow::lastPresented(std::vector<uint8_t>& pixels, int& width, int& height) const {
  if (!presented_) return false;
  pixels = client_;
  width = clientWidth_;
  height = clientHeight_;
  return true;
}

void HeadlessWindow::setMenuBar(const MenuTable* table) {
  // The table is copied, so the caller's table need not outlive the call. Passing nullptr clears
  // the bar.
  menuBar_ = table ? *table : MenuTable{};
  state_.menuBar.clear();
  if (const auto* bar = menuBar_.menu(0))
    for (const MenuEntry& e : *bar) state_.menuBar.push_back(e.text);
}

int HeadlessWindow::menuBarHeight() const {
  return menuBar_.empty() ? 0 : kMenuBarHeight;
}

void HeadlessWindow::showMenuBarOverlay(bool shown) {
  state_.menuBarOverlay = shown;
  const auto* bar = menuBar_.menu(0);
  // The overlay is drawn only over an already presented picture, and the next present replaces it.
  if (shown && bar && presented_)
    paintMenuBar(ClientPicture{client_, clientWidth_, clientHeight_}, *bar);
}

void HeadlessWindow::paintPopup(const std::vector<MenuEntry>& items, int x, int y) {
  // Nothing is drawn before the first present, because client_ has no picture yet.
  if (presented_) paintPopupMenu(ClientPicture{client_, clientWidth_, clientHeight_}, items, x, y);
}

}  // namespace vx::platform::headless
