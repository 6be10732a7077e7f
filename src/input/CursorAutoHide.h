// Hiding the mouse cursor after a while without mouse activity, and the three
// switches (movement, buttons, wheel) that decide which activity brings it back.
#pragma once

#include <cstdint>

namespace vx::input {

enum class AutoHideMode : int { OffHidden = 0, On = 1, OffShown = 2 };

class CursorAutoHide {
 public:
  static constexpr uint32_t kDefaultTimeout = 2500;

  // What happened this frame that may bring the cursor back.
  struct Activity {
    bool outsideMargin = false;  // the mouse is beside the main window's picture
    bool menuBarShown = false;   // the full-screen menu bar is out
    bool moved = false;          // key 7 held
    bool button = false;         // key 1, 2 or 4 held
    bool wheel = false;          // key 5 or 6 held
  };

  // One frame at `frameTime`; returns the cursor's visibility afterwards.
  bool update(uint32_t frameTime, const Activity& activity);

  // MOUSE_CURSOR's mode: the cursor's visibility follows at once.
  void setMode(AutoHideMode mode);
  void setTimeout(uint32_t milliseconds) { timeout_ = milliseconds; }
  // Mouse input switched off hides the cursor, switched on shows it.
  void setVisible(bool visible) { visible_ = visible; }
  // The cursor shows now and the running timeout is dropped (the error dialog needs
  // the pointer); with auto-hide on, the timeout starts again at the next frame.
  void showAndCancelTimeout() {
    visible_ = true;
    timerRunning_ = false;
  }

  bool visible() const { return visible_; }
  bool on() const { return on_; }

  bool showOnMove = true;
  bool showOnButton = true;
  bool showOnWheel = true;

 private:
  bool on_ = true;
  uint32_t timeout_ = kDefaultTimeout;
  bool timerRunning_ = false;
  uint32_t timerStart_ = 0;
  bool visible_ = true;
};

}  // namespace vx::input
