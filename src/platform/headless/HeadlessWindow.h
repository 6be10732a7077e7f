// A headless window: an in-memory record of everything a real window would show
// or report (size, title, visibility, stacking, full screen, the picture in its
// client area).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx::platform::headless {

class HeadlessWindow;

// The picture's rows back to back, without the padding of its pitch.
inline std::vector<uint8_t> packedRows(const PictureView& picture) {
  std::vector<uint8_t> rows;
  const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
  rows.reserve(rowBytes * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row =
        picture.pixels + static_cast<size_t>(y) * static_cast<size_t>(picture.pitch);
    rows.insert(rows.end(), row, row + rowBytes);
  }
  return rows;
}

// State shared by the headless platform and its windows.
struct HeadlessShared {
  std::deque<Event> events;
  std::map<int, HeadlessWindow*> windows;  // engine number -> live window
  std::vector<int> zOrder;                 // window numbers, front first
  DisplayMode desktop;
  DisplayMode current;  // the monitor's mode now (a full-screen mode switch changes it)
  std::vector<DisplayMode> modes;
  Rect workArea;
  std::array<int, 4> frame{};
  bool refuseModeSwitch = false;
  int focusedWindow = -1;
};

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(int number, const WindowConfig& config, std::shared_ptr<HeadlessShared> shared);
  ~HeadlessWindow() override;

  void setTitle(std::string_view utf8) override { state_.title = utf8; }
  void setClientSize(int width, int height) override;
  void clientSize(int& width, int& height) const override;
  void setPosition(int x, int y) override;
  void position(int& x, int& y) const override;
  void setVisible(bool visible) override { state_.visible = visible; }
  bool visible() const override { return state_.visible; }
  void setResizable(bool resizable) override { state_.resizable = resizable; }
  void minimize() override;
  void maximize() override;
  void restore() override;
  void raise() override;
  bool setFullscreen(bool on, int width, int height) override;
  bool fullscreen() const override { return state_.fullscreen; }
  bool present(const PictureView& picture, const Rect& dirty, const Rect& destination,
               ScaleFilter filter) override;
  void mousePosition(int& x, int& y) const override;
  void warpMouse(int x, int y) override;
  bool minimized() const override { return state_.minimized; }
  bool maximized() const override { return state_.maximized; }
  void frameExtents(int& left, int& top, int& right, int& bottom) const override;
  bool setOpacity(float opacity) override;
  void setZOrder(ZOrder order, Window* mainWindow) override;
  void flash(int count, int flags) override;
  void setMaximizable(bool on) override { state_.maximizable = on; }
  bool setIcon(const PictureView& picture) override;
  void setDragTest(DragTest test) override;
  void setMenuBar(const MenuTable* table) override;
  int menuBarHeight() const override;
  void showMenuBarOverlay(bool shown) override;
  Rect displayBounds() const override;
  Rect workArea() const override;
  DisplayMode displayMode() const override { return shared_->current; }
  std::vector<DisplayMode> displayModes() const override { return shared_->modes; }

  // Used by the platform when it delivers events and by the control interface.
  void noteMouse(int x, int y) { mouseX_ = x, mouseY_ = y; }
  bool lastPresented(std::vector<uint8_t>& pixels, int& width, int& height) const;
  const HeadlessWindowState& state() const { return state_; }
  const std::vector<uint8_t>& iconPixels() const { return iconPixels_; }
  // A left button press at a draggable point starts a move instead of a click.
  bool startsDrag(int x, int y) const { return dragTest_ && dragTest_(x, y); }
  void noteDragStarted() { ++state_.dragStarts; }
  // The user dragged the window's border: the client area takes the size (a maximised
  // window becomes a normal one, as on a desktop; full screen has no border to drag).
  void resizeByUser(int width, int height);
  const MenuTable& menuBar() const { return menuBar_; }
  // Draws an open pop-up menu over the picture last shown (until the next present).
  void paintPopup(const std::vector<MenuEntry>& items, int x, int y);

 private:
  void queue(EventType type);
  void resizeClient(int width, int height);
  void moveToFront();

  int number_;
  std::shared_ptr<HeadlessShared> shared_;
  HeadlessWindowState state_;
  std::vector<uint8_t> iconPixels_;  // the icon's rows back to back
  DragTest dragTest_;
  // The windowed size and place kept over full screen and maximise.
  int savedWidth_ = 0, savedHeight_ = 0, savedX_ = 0, savedY_ = 0;
  int mouseX_ = 0, mouseY_ = 0;
  // The picture as uploaded so far (the twin of the SDL backend's texture) and the
  // client area as last shown.
  std::vector<uint8_t> texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint8_t> client_;
  int clientWidth_ = 0, clientHeight_ = 0;
  bool presented_ = false;
  MenuTable menuBar_;
};

}  // namespace vx::platform::headless
