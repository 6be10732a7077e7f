/*
 * Implements the INPUT_SWITCH and MOUSE_CURSOR script commands. Each one binds its slot's
 * arguments and returns -1 when binding fails. Otherwise it applies only the arguments that are
 * present. INPUT_SWITCH turns keyboard input, joystick polling and mouse input on or off.
 * MOUSE_CURSOR changes the auto-hide settings, warps the pointer from game pixels to window client
 * coordinates and picks a system cursor shape. Last, it may build a cursor from a layer's
 * displayed pixels, and that result becomes the command's result.
 */
#include "input/commands/InputCommands.h"

#include <algorithm>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "platform/Platform.h"

namespace vx::script::commands {

namespace {

// The command slots and parameter indices are looked up once by name and kept as constants.
constexpr auto kInputSwitch = command("INPUT_SWITCH"), kMouseCursor = command("MOUSE_CURSOR");
constexpr int kInputSwitchSlot = kInputSwitch.slot, kMouseCursorSlot = kMouseCursor.slot;

constexpr int kKeyboard = kInputSwitch.param("keyboard"),
              kJoystick = kInputSwitch.param("joystick"), kMouse = kInputSwitch.param("mouse");
constexpr int kAutoHide = kMouseCursor.param("auto_hide"), kTimeout = kMouseCursor.param("timeout"),
              kShowOnMove = kMouseCursor.param("show_on_move"),
              kShowOnButton = kMouseCursor.param("show_on_button"),
              kShowOnWheel = kMouseCursor.param("show_on_wheel"), kPointX = kMouseCursor.param("x"),
              kPointY = kMouseCursor.param("y"), kShape = kMouseCursor.param("shape"),
              kHotX = kMouseCursor.param("hot_x"), kHotY = kMouseCursor.param("hot_y"),
              kLayer = kMouseCursor.param("layer");

constexpr const char* kCursorFailedUtf8 = "CURSOR CreateIconIndirect エラー";

// A point of the main window's picture in game pixels, as a client point.
void moveCursor(Engine& e, int64_t x, int64_t y) {
  GameWindow& w = e.windows.main();
  // Returns without warping when there is no window handle or the logical size is not positive,
  // which also keeps the divisions below from dividing by zero.
  if (!w.handle || w.logicalWidth <= 0 || w.logicalHeight <= 0) return;
  // Scales to the fitted picture size, then adds its offset. For example, with logical width 640,
  // fit width 1280 and offsetX 40, x = 100 becomes 100*1280/640+40 = 240.
  int64_t cx = x * w.fit.width / w.logicalWidth + w.fit.offsetX;
  int64_t cy = y * w.fit.height / w.logicalHeight + w.fit.offsetY;
  // The arithmetic is 64-bit, so the result is clamped into int range before the narrowing cast.
  w.handle->warpMouse(static_cast<int>(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX)),
                      static_cast<int>(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX)));
}

// A cursor from a layer's displayed pixels; a missing layer changes nothing.
int8_t cursorFromLayer(Engine& e, std::string_view name, int64_t hotX, int64_t hotY) {
  layer_commands::FoundLayer found;
  // Returns -1 when findLayer fails, and 0 when the found node carries no layer.
  if (!layer_commands::findLayer(e, name, found)) return -1;
  Layer* layer = layerOf(found.node);
  if (!layer) return 0;
  // The cursor shows the layer as it looks now, toned even before its first frame.
  const std::optional<const LayerSurface*> displayed = graphics::displayedPixels(e, *layer);
  // A nullopt result gives -1, while a null or empty surface gives 0 with no cursor change.
  if (!displayed) return -1;
  const LayerSurface* pixels = *displayed;
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return 0;
  // The hot spot travels as 16-bit values; the desktop wants it inside the picture.
  int hx = std::clamp<int>(static_cast<uint16_t>(hotX), 0, pixels->width() - 1);
  int hy = std::clamp<int>(static_cast<uint16_t>(hotY), 0, pixels->height() - 1);
  platform::PictureView picture{pixels->data(), pixels->width(), pixels->height(),
                                static_cast<int>(pixels->pitch())};
  // When the platform cannot make the cursor, a plain box is shown in CP932. If the conversion
  // fails, the box text is empty. The command still returns 0.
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
    // The mode is clamped to 0..2, so 5 becomes 2. Visibility is re-applied at once so the new
    // mode takes effect now.
    cursor.setMode(static_cast<input::AutoHideMode>(std::clamp<int64_t>(a.value(kAutoHide), 0, 2)));
    e.input.applyCursorVisibility();
  }
  if (a.has(kTimeout)) cursor.setTimeout(static_cast<uint32_t>(a.value(kTimeout)));
  if (a.has(kShowOnMove)) cursor.showOnMove = a.value(kShowOnMove) != 0;
  if (a.has(kShowOnButton)) cursor.showOnButton = a.value(kShowOnButton) != 0;
  if (a.has(kShowOnWheel)) cursor.showOnWheel = a.value(kShowOnWheel) != 0;
  // The pointer is moved only when both coordinates are given.
  if (a.has(kPointX) && a.has(kPointY)) moveCursor(e, a.value(kPointX), a.value(kPointY));
  if (a.has(kShape)) {
    int64_t shape = a.value(kShape);
    // Shapes from 1 up to Help are passed through; 0, negative or larger values fall back to
    // Arrow.
    bool known = shape >= 1 && shape <= static_cast<int64_t>(platform::SystemCursor::Help);
    e.platform.setSystemCursor(known ? static_cast<platform::SystemCursor>(shape)
                                     : platform::SystemCursor::Arrow);
  }
  // The layer cursor is handled last, so its -1 or 0 is what the command returns.
  if (a.has(kLayer)) return cursorFromLayer(e, a.text(kLayer), a.value(kHotX), a.value(kHotY));
  return 0;
}

}  // namespace vx::script::commands
