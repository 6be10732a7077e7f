// A headless window: an in-memory record of everything a real window would show
// or report (size, title, visibility, full screen, the picture in its client area).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform::headless {

class HeadlessWindow;

// State shared by the headless platform and its windows.
struct HeadlessShared {
  std::deque<Event> events;
  std::map<int, HeadlessWindow*> windows;  // engine number -> live window
  DisplayMode desktop;
  std::vector<DisplayMode> modes;
  int focusedWindow = -1;
};

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(int number, const WindowConfig& config, std::shared_ptr<HeadlessShared> shared);
  ~HeadlessWindow() override;

  void setTitle(std::string_view utf8) override { title_ = utf8; }
  void setClientSize(int width, int height) override;
  void clientSize(int& width, int& height) const override;
  void setPosition(int x, int y) override;
  void position(int& x, int& y) const override;
  void setVisible(bool visible) override { visible_ = visible; }
  bool visible() const override { return visible_; }
  void setResizable(bool resizable) override { resizable_ = resizable; }
  void minimize() override;
  void maximize() override;
  void restore() override;
  void raise() override;
  bool setFullscreen(bool on, int width, int height) override;
  bool fullscreen() const override { return fullscreen_; }
  bool present(const PictureView& picture, const Rect& dirty, const Rect& destination,
               ScaleFilter filter) override;
  void mousePosition(int& x, int& y) const override;
  void warpMouse(int x, int y) override;

  // Used by the platform when it delivers events and by the control interface.
  void noteMouse(int x, int y) { mouseX_ = x, mouseY_ = y; }
  bool lastPresented(std::vector<uint8_t>& pixels, int& width, int& height) const;
  const std::string& title() const { return title_; }
  bool minimized() const { return minimized_; }
  bool maximized() const { return maximized_; }
  bool resizable() const { return resizable_; }

 private:
  void queue(EventType type);
  void resizeClient(int width, int height);

  int number_;
  std::shared_ptr<HeadlessShared> shared_;
  std::string title_;
  int width_, height_, x_, y_;
  bool visible_, resizable_;
  bool minimized_ = false, maximized_ = false, fullscreen_ = false;
  int savedWidth_ = 0, savedHeight_ = 0;  // windowed size kept over full screen / maximise
  int mouseX_ = 0, mouseY_ = 0;
  // The picture as uploaded so far (the twin of the SDL backend's texture) and the
  // client area as last shown.
  std::vector<uint8_t> texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint8_t> client_;
  int clientWidth_ = 0, clientHeight_ = 0;
  bool presented_ = false;
};

}  // namespace vx::platform::headless
