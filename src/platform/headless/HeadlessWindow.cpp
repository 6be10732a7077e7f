#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/PictureScaler.h"

namespace vx::platform::headless {

HeadlessWindow::HeadlessWindow(int number, const WindowConfig& config,
                               std::shared_ptr<HeadlessShared> shared)
    : number_(number),
      shared_(std::move(shared)),
      title_(config.title),
      width_(std::max(config.width, 1)),
      height_(std::max(config.height, 1)),
      x_(config.x),
      y_(config.y),
      visible_(config.visible),
      resizable_(config.resizable) {
  // -1 asks for a centred window, as the SDL backend does.
  if (x_ == -1) x_ = std::max((shared_->desktop.width - width_) / 2, 0);
  if (y_ == -1) y_ = std::max((shared_->desktop.height - height_) / 2, 0);
  shared_->windows[number_] = this;
  // A newly shown window takes the keyboard focus when no other window has it, as on
  // a desktop; without it the engine would read every key as released.
  if (visible_ && shared_->focusedWindow < 0) {
    queue(EventType::WindowFocusGained);
    shared_->focusedWindow = number_;
  }
}

HeadlessWindow::~HeadlessWindow() {
  auto it = shared_->windows.find(number_);
  if (it != shared_->windows.end() && it->second == this) shared_->windows.erase(it);
  if (shared_->focusedWindow == number_) shared_->focusedWindow = -1;
}

void HeadlessWindow::queue(EventType type) {
  Event event;
  event.type = type;
  event.window = number_;
  event.x = x_;
  event.y = y_;
  event.width = width_;
  event.height = height_;
  shared_->events.push_back(event);
}

void HeadlessWindow::resizeClient(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  queue(EventType::WindowResized);
}

void HeadlessWindow::setClientSize(int width, int height) { resizeClient(width, height); }

void HeadlessWindow::clientSize(int& width, int& height) const {
  width = width_;
  height = height_;
}

void HeadlessWindow::setPosition(int x, int y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  queue(EventType::WindowMoved);
}

void HeadlessWindow::position(int& x, int& y) const {
  x = x_;
  y = y_;
}

void HeadlessWindow::minimize() {
  if (minimized_) return;
  minimized_ = true;
  queue(EventType::WindowMinimized);
}

void HeadlessWindow::maximize() {
  if (maximized_ || fullscreen_) return;
  savedWidth_ = width_;
  savedHeight_ = height_;
  maximized_ = true;
  minimized_ = false;
  queue(EventType::WindowMaximized);
  resizeClient(shared_->desktop.width, shared_->desktop.height);
}

void HeadlessWindow::restore() {
  if (!minimized_ && !maximized_) return;
  bool wasMaximized = maximized_ && !minimized_;
  minimized_ = false;
  if (wasMaximized) {
    maximized_ = false;
    resizeClient(savedWidth_, savedHeight_);
  }
  queue(EventType::WindowRestored);
}

void HeadlessWindow::raise() {
  visible_ = true;
  if (shared_->focusedWindow == number_) return;
  if (shared_->focusedWindow >= 0) {
    Event lost;
    lost.type = EventType::WindowFocusLost;
    lost.window = shared_->focusedWindow;
    shared_->events.push_back(lost);
  }
  queue(EventType::WindowFocusGained);
  shared_->focusedWindow = number_;
}

bool HeadlessWindow::setFullscreen(bool on, int width, int height) {
  if (!on) {
    if (!fullscreen_) return true;
    fullscreen_ = false;
    resizeClient(savedWidth_, savedHeight_);
    return true;
  }
  int targetWidth = width, targetHeight = height;
  if (width <= 0 || height <= 0) {
    targetWidth = shared_->desktop.width;
    targetHeight = shared_->desktop.height;
  } else {
    bool known = std::any_of(shared_->modes.begin(), shared_->modes.end(), [&](const auto& m) {
      return m.width == width && m.height == height;
    });
    if (!known) return false;
  }
  if (!fullscreen_ && !maximized_) {
    savedWidth_ = width_;
    savedHeight_ = height_;
  }
  fullscreen_ = true;
  resizeClient(targetWidth, targetHeight);
  return true;
}

bool HeadlessWindow::present(const PictureView& picture, const Rect& dirty,
                             const Rect& destination, ScaleFilter filter) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      picture.pitch < picture.width * 4)
    return false;
  const size_t rowBytes = size_t(picture.width) * 4;
  Rect upload = clipRect(dirty, picture.width, picture.height);
  if (textureWidth_ != picture.width || textureHeight_ != picture.height) {
    // A new texture starts from the whole picture, whatever the dirty rectangle says.
    textureWidth_ = picture.width;
    textureHeight_ = picture.height;
    texture_.assign(rowBytes * picture.height, 0);
    upload = Rect{0, 0, picture.width, picture.height};
  }
  for (int y = upload.y; y < upload.y + upload.height; ++y) {
    std::memcpy(texture_.data() + y * rowBytes + size_t(upload.x) * 4,
                picture.pixels + size_t(y) * picture.pitch + size_t(upload.x) * 4,
                size_t(upload.width) * 4);
  }
  PictureView shown{texture_.data(), textureWidth_, textureHeight_, int(rowBytes)};
  clientWidth_ = width_;
  clientHeight_ = height_;
  drawScaled(shown, destination, filter, clientWidth_, clientHeight_, client_);
  presented_ = true;
  return true;
}

void HeadlessWindow::mousePosition(int& x, int& y) const {
  x = mouseX_;
  y = mouseY_;
}

void HeadlessWindow::warpMouse(int x, int y) {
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

}  // namespace vx::platform::headless
