// The one owner of input state: key records, the raw table, the mouse per window,
// the events the windows report between frames, the input switches, joysticks and
// the cursor's auto-hide. The main loop calls pollPerLoop before each frame and the
// frame calls pollPerFrame; scripts read the results as system variables.
//
// Contract: main thread only (or the frame thread in frame-thread mode); nothing here
// blocks. Below the command handlers it sees only the platform, never the engine.
#pragma once

#include <array>
#include <cstdint>

#include "input/CursorAutoHide.h"
#include "input/KeyStates.h"
#include "platform/KeyboardTracker.h"
#include "platform/Platform.h"

namespace vx::input {

constexpr int kWindows = 4;

// What the per-loop poll needs of one game window.
struct WindowGeometry {
  platform::Window* handle = nullptr;  // nullptr: the window does not exist
  bool active = false;
  int logicalWidth = 0, logicalHeight = 0;
  // Where the picture is shown in the client area: size and top-left corner.
  int displayWidth = 0, displayHeight = 0;
  int offsetX = 0, offsetY = 0;
};
using WindowGeometries = std::array<WindowGeometry, kWindows>;

// The mouse as one window sees it, in game coordinates.
struct WindowMouse {
  int64_t x = 0, y = 0;
  bool outsidePicture = true;
  bool outsideMargin = true;
};

class Input {
 public:
  static constexpr int kNoWindow = -1;

  explicit Input(platform::Platform& platform) : platform_(platform) {}

  // Start-up: counts the joysticks; returns whether one exists.
  bool initJoysticks();

  // An event from a window, between frames: mouse movement, wheel, buttons, touches
  // and key presses leave the marks the next polls read. A key or button that went
  // down counts as pressed at the next per-loop poll even when it came up again
  // before it (a quick click, a tap, a scripted down and up in one frame).
  void noteEvent(const platform::Event& event);

  // Before each frame: the input window, the keyboard snapshot, the touch countdown
  // and every window's mouse position.
  void pollPerLoop(const WindowGeometries& windows);
  // Step 4 of a frame: mouse keys, keyboard keys and key 0, joysticks, the cursor.
  void pollPerFrame(uint32_t frameTime, bool menuBarShown = false);

  // INPUT_SWITCH.
  void setKeyboardInput(bool on) { keyboardOn_ = on; }
  void setJoystickPolling(bool on) { joystickPolling_ = on; }
  void setMouseInput(bool on);
  // MOUSE_CURSOR's auto-hide parts (the cursor shapes go to the platform directly).
  CursorAutoHide& cursor() { return cursor_; }
  void applyCursorVisibility();
  // The error dialog opens: the system cursor shows at once and its hiding timeout
  // is cancelled.
  void showCursorForDialog();

  KeyStates keys;
  const WindowMouse& mouse(int window) const { return mouse_[size_t(window)]; }
  int inputWindow() const { return inputWindow_; }
  bool joystickPresent() const { return joystickPresent_; }
  // The main window's last key pressed (virtual-key code) and last mouse button
  // (1 left or touch, 2 right, 4 middle); scripts may overwrite both.
  int64_t lastKeyDown = 0;
  int64_t lastButton = 0;

 private:
  void pollMouseKeys();
  void pollKeyboard();
  void pollJoysticks();
  void updateCursor(uint32_t frameTime, bool menuBarShown);

  platform::Platform& platform_;
  int inputWindow_ = kNoWindow;
  std::array<WindowMouse, kWindows> mouse_{};

  // Marks left by window events for the next polls.
  uint8_t movedFlag_ = 0;  // 128 after a movement
  // Keys and buttons that went down since the last per-loop poll: the presses alone
  // of the events, kept in the keyboard state's numbering.
  platform::KeyboardTracker wentDown_;
  int wheelDelta_ = 0;      // the last wheel turn: + away from the user
  int touchCountdown_ = 0;  // 2 after a touch: the left button counts two polls later

  bool keyboardOn_ = true;
  bool mouseOn_ = true;
  bool joystickPolling_ = true;
  bool joystickPresent_ = false;
  // Devices polled so far: a device that goes away is polled as released.
  int joysticksPolled_ = 0;

  CursorAutoHide cursor_;
  bool cursorShown_ = true;  // what the system cursor was last told
};

}  // namespace vx::input
