#include "input/commands/InputCommands.h"

#include <algorithm>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "platform/Platform.h"

namespace vx::script::commands {

namespace {

constexpr int kInputSwitchSlot = 49, kMouseCursorSlot = 69;

enum SwitchParam : int { kKeyboard = 0, kJoystick = 1, kMouse = 2 };
enum CursorParam : int {
  kAutoHide = 0, kTimeout = 1, kShowOnMove = 2, kShowOnButton = 3, kShowOnWheel = 4,
  kPointX = 5, kPointY = 6, kShape = 7, kHotX = 8, kHotY = 9, kLayer = 10,
};

constexpr const char* kCursorFailedUtf8 = "CURSOR CreateIconIndirect エラー";

// A point of the main window's picture in game pixels, as a client point.
void moveCursor(Engine& e, int64_t x, int64_t y) {
  GameWindow& w = e.windows.main();
  if (!w.handle || w.logicalWidth <= 0 || w.logicalHeight <= 0) return;
  int64_t cx = x * w.fit.width / w.logicalWidth + w.fit.offsetX;
  int64_t cy = y * w.fit.height / w.logicalHeight + w.fit.offsetY;
  w.handle->warpMouse(static_cast<int>(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX)),
                      static_cast<int>(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX)));
}

// A cursor from a layer's displayed pixels; a missing layer changes nothing.
int8_t cursorFromLayer(Engine& e, std::string_view name, int64_t hotX, int64_t hotY) {
  layer_commands::FoundLayer found;
  if (!layer_commands::findLayer(e, name, found)) return -1;
  const Layer* layer = layerOf(found.node);
  const LayerSurface* pixels = layer ? layer->display() : nullptr;
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return 0;
  // The hot spot travels as 16-bit values; the desktop wants it inside the picture.
  int hx = std::clamp<int>(static_cast<uint16_t>(hotX), 0, pixels->width() - 1);
  int hy = std::clamp<int>(static_cast<uint16_t>(hotY), 0, pixels->height() - 1);
  platform::PictureView picture{pixels->data(), pixels->width(), pixels->height(),
                                static_cast<int>(pixels->pitch())};
  if (!e.platform.setPictureCursor(picture, hx, hy))
    e.messages.showBox("", sjis::fromUtf8(kCursorFailedUtf8).value_or(""));
  return 0;
}

}  // namespace

int8_t inputSwitch(Engine& e) {
  ArgumentBinder& a = e.script.args;
  if (a.bind(kInputSwitchSlot) != 0) return -1;
  if (a.has(kKeyboard)) e.input.setKeyboardInput(a.value(kKeyboard) != 0);
  if (a.has(kJoystick)) e.input.setJoystickPolling(a.value(kJoystick) != 0);
  if (a.has(kMouse)) e.input.setMouseInput(a.value(kMouse) != 0);
  return 0;
}

int8_t mouseCursor(Engine& e) {
  ArgumentBinder& a = e.script.args;
  if (a.bind(kMouseCursorSlot) != 0) return -1;
  input::CursorAutoHide& cursor = e.input.cursor();
  if (a.has(kAutoHide)) {
    cursor.setMode(static_cast<input::AutoHideMode>(std::clamp<int64_t>(a.value(kAutoHide), 0, 2)));
    e.input.applyCursorVisibility();
  }
  if (a.has(kTimeout)) cursor.setTimeout(static_cast<uint32_t>(a.value(kTimeout)));
  if (a.has(kShowOnMove)) cursor.showOnMove = a.value(kShowOnMove) != 0;
  if (a.has(kShowOnButton)) cursor.showOnButton = a.value(kShowOnButton) != 0;
  if (a.has(kShowOnWheel)) cursor.showOnWheel = a.value(kShowOnWheel) != 0;
  if (a.has(kPointX) && a.has(kPointY)) moveCursor(e, a.value(kPointX), a.value(kPointY));
  if (a.has(kShape)) {
    int64_t shape = a.value(kShape);
    bool known = shape >= 1 && shape <= static_cast<int64_t>(platform::SystemCursor::Help);
    e.platform.setSystemCursor(known ? static_cast<platform::SystemCursor>(shape) : platform::SystemCursor::Arrow);
  }
  if (a.has(kLayer)) return cursorFromLayer(e, a.text(kLayer), a.value(kHotX), a.value(kHotY));
  return 0;
}

}  // namespace vx::script::commands
