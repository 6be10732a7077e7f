#include "input/Input.h"

#include <algorithm>

namespace vx::input {
namespace {

using platform::EventType;

// Division rounding towards minus infinity, so that a point just left of or above the
// picture maps to a negative game coordinate and counts as outside.
int64_t floorDivide(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

WindowMouse mouseIn(const WindowGeometry& w) {
  WindowMouse m;
  if (!w.handle) return m;  // a window that does not exist: 0,0 and outside
  int cx = 0, cy = 0;
  w.handle->mousePosition(cx, cy);
  int64_t x = cx - w.offsetX, y = cy - w.offsetY;
  int64_t marginX = w.offsetX, marginY = w.offsetY;
  // Client pixels become game pixels through the picture's scale.
  if (w.displayWidth != 0 && w.displayHeight != 0) {
    x = floorDivide(x * w.logicalWidth, w.displayWidth);
    y = floorDivide(y * w.logicalHeight, w.displayHeight);
    marginX = floorDivide(marginX * w.logicalWidth, w.displayWidth);
    marginY = floorDivide(marginY * w.logicalHeight, w.displayHeight);
  }
  m.x = x;
  m.y = y;
  m.outsidePicture = x < 0 || y < 0 || x >= w.logicalWidth || y >= w.logicalHeight;
  bool inMargin = x >= -marginX && y >= -marginY && x < w.logicalWidth + marginX &&
                  y < w.logicalHeight + marginY;
  m.outsideMargin = m.outsidePicture && !inMargin;
  return m;
}

int buttonFlag(int button) {
  switch (button) {
    case 1:
      return 1;  // left
    case 3:
      return 2;  // right
    case 2:
      return 4;  // middle
    default:
      return 0;
  }
}

constexpr uint32_t kNotchDelta = 120;  // the system's wheel step

}  // namespace

bool Input::initJoysticks() {
  joystickPresent_ = platform_.joystickCount() > 0;
  return joystickPresent_;
}

void Input::noteEvent(const platform::Event& event) {
  switch (event.type) {
    case EventType::MouseMove:
      movedFlag_ = 128;
      break;
    case EventType::MouseWheel:
      wheelDelta_ = event.wheel * int(kNotchDelta);
      break;
    case EventType::MouseButtonDown:
      if (event.window == 0 && buttonFlag(event.button)) lastButton = buttonFlag(event.button);
      wentDown_.apply(event);
      break;
    case EventType::Touch:
      if (event.window == 0) lastButton = 1;
      touchCountdown_ = 2;
      break;
    case EventType::KeyDown:
      if (event.window == 0) lastKeyDown = event.key;
      wentDown_.apply(event);
      break;
    default:
      break;
  }
}

void Input::pollPerLoop(const WindowGeometries& windows) {
  inputWindow_ = kNoWindow;
  for (int n = 0; n < kWindows; ++n)
    if (windows[size_t(n)].handle && windows[size_t(n)].active) {
      inputWindow_ = n;
      break;
    }
  if (inputWindow_ == kNoWindow) {
    // Nothing of ours has the focus: every key reads as up, and stays up until the
    // system reports it pressed again.
    keys.raw.fill(0);
    wentDown_.reset();
    platform_.resetKeyboardState();
    return;
  }
  platform::KeyboardState snapshot;
  platform_.keyboardState(snapshot);
  // The snapshot shows what is down now; a press that was already released again
  // still counts once, or a click shorter than a frame would never be seen.
  for (size_t k = 0; k < snapshot.size(); ++k) keys.raw[k] = snapshot[k] | wentDown_.state()[k];
  wentDown_.reset();
  if (touchCountdown_ == 1) keys.raw[kLeftButtonKey] |= kPressed;
  if (touchCountdown_ > 0) --touchCountdown_;
  for (int n = 0; n < kWindows; ++n) mouse_[size_t(n)] = mouseIn(windows[size_t(n)]);
}

void Input::pollPerFrame(uint32_t frameTime, bool menuBarShown) {
  if (mouseOn_) pollMouseKeys();
  movedFlag_ = 0;
  wheelDelta_ = 0;
  if (keyboardOn_) pollKeyboard();
  if (joystickPolling_) pollJoysticks();
  updateCursor(frameTime, menuBarShown);
}

void Input::pollMouseKeys() {
  constexpr int kMouseKeys[] = {kLeftButtonKey, kRightButtonKey,  kMiddleButtonKey,
                                kWheelAwayKey,  kWheelTowardsKey, kMouseMovedKey};
  auto& raw = keys.raw;
  if (inputWindow_ != kNoWindow) {
    if (mouse_[size_t(inputWindow_)].outsideMargin) {
      // Beside the picture a press does not start, but one begun inside goes on.
      for (int k : kMouseKeys)
        if (!keys.held(k)) raw[size_t(k)] &= uint8_t(~kPressed);
    } else {
      if (wheelDelta_ > 0) raw[kWheelAwayKey] |= kPressed;
      if (wheelDelta_ < 0) raw[kWheelTowardsKey] |= kPressed;
      raw[kMouseMovedKey] = movedFlag_;
    }
  }
  // Without an input window the raw table is clear: the mouse keys read as released.
  for (int k = kLeftButtonKey; k <= kMouseMovedKey; ++k) keys.step(k);
}

void Input::pollKeyboard() {
  bool any = false;
  for (uint8_t k : kKeyboardKeys) {
    keys.step(k);
    any = any || (keys.raw[k] & kPressed);
  }
  keys.stepWith(kAnyKey, any);
}

void Input::pollJoysticks() {
  // Devices come and go while the game runs, so the count is asked every frame.
  int count = std::min(platform_.joystickCount(), kJoysticks);
  joystickPresent_ = count > 0;
  if (count > joysticksPolled_) joysticksPolled_ = count;
  for (int j = 0; j < joysticksPolled_; ++j) {
    platform::JoystickReading r;
    // A device that cannot be read (unplugged) reads as centred with no button.
    if (j >= count || !platform_.readJoystick(j, r)) r = platform::JoystickReading{};
    auto set = [&](int offset, bool pressed) {
      keys.raw[size_t(joystickKey(j, offset))] = pressed ? kPressed : 0;
    };
    // Exactly the centre presses nothing; one unit off it presses that direction.
    set(kUp, r.y < platform::JoystickReading::kCentre);
    set(kDown, r.y > platform::JoystickReading::kCentre);
    set(kLeft, r.x < platform::JoystickReading::kCentre);
    set(kRight, r.x > platform::JoystickReading::kCentre);
    for (int b = 0; b < kJoystickButtons; ++b) set(4 + b, (r.buttons >> b) & 1);
    for (int k = 0; k < kJoystickKeys; ++k) keys.step(joystickKey(j, k));
  }
}

void Input::updateCursor(uint32_t frameTime, bool menuBarShown) {
  CursorAutoHide::Activity a;
  a.outsideMargin = mouse_[0].outsideMargin;
  a.menuBarShown = menuBarShown;
  a.moved = keys.held(kMouseMovedKey);
  a.button = keys.held(kLeftButtonKey) || keys.held(kRightButtonKey) || keys.held(kMiddleButtonKey);
  a.wheel = keys.held(kWheelAwayKey) || keys.held(kWheelTowardsKey);
  cursor_.update(frameTime, a);
  applyCursorVisibility();
}

void Input::setMouseInput(bool on) {
  mouseOn_ = on;
  cursor_.setVisible(on);
  applyCursorVisibility();
}

void Input::showCursorForDialog() {
  cursor_.showAndCancelTimeout();
  applyCursorVisibility();
}

void Input::applyCursorVisibility() {
  if (cursor_.visible() == cursorShown_) return;
  cursorShown_ = cursor_.visible();
  platform_.showCursor(cursorShown_);
}

}  // namespace vx::input
