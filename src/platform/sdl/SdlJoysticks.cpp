/*
 * Keeps controllers in a fixed array of kMaxJoysticks slots and reads each into a JoystickReading
 * of two axis positions and a button mask. open() starts SDL's game controller subsystem and fills
 * slots from the devices already present. added and removed follow hot-plug events, and read polls
 * one slot. Devices SDL maps as game controllers are read through that mapping, others as raw
 * joysticks.
 */
#include "platform/sdl/SdlJoysticks.h"

namespace vx::platform::sdl {
namespace {

// Buttons 1 ... 14 of a game controller; 15 and 16 are the triggers pressed past half.
constexpr std::array<SDL_GameControllerButton, 14> kControllerButtons{
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
    SDL_CONTROLLER_BUTTON_PADDLE1,
};
// Trigger axes run from 0 to 32767, so this is roughly half pressed.
constexpr int kTriggerThreshold = 16384;

uint32_t bit(int n) {
  return uint32_t{1} << n;
}

}  // namespace

// Inside the dead zone the stick reads as centred; outside it, the signed axis is shifted to 0 ...
// 65535: -32768 gives 0 and 32767 gives 65535.
uint32_t stickPosition(int value) {
  if (value > -kStickDeadZone && value < kStickDeadZone) return JoystickReading::kCentre;
  return uint32_t(value + 32768);
}

uint32_t digitalPosition(bool negative, bool positive) {
  // Both or neither direction held means centred; negative alone is 0, positive alone the maximum.
  if (negative == positive) return JoystickReading::kCentre;
  return negative ? 0 : JoystickReading::kMaximum;
}

SdlJoysticks::~SdlJoysticks() {
  if (!started_) return;
  for (Device& d : devices_) close(d);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlJoysticks::open() {
  if (started_) return;
  started_ = true;
  // Controllers keep working while another program has the focus; the engine decides
  // what an inactive window reads.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) added(i);
}

int SdlJoysticks::count() const {
  // The count is the highest occupied slot plus one, so with slots 0 and 2 in use it is 3.
  for (int j = kMaxJoysticks; j > 0; --j)
    if (devices_[size_t(j - 1)].joystick) return j;
  return 0;
}

void SdlJoysticks::added(int deviceIndex) {
  if (!started_) return;
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A device opened by open() also arrives as an added event, so one already in a slot is skipped.
  for (const Device& d : devices_)
    if (d.joystick && d.instance == instance) return;  // opened at start already
  // The device goes into the first free slot; with every slot taken it is ignored.
  for (Device& d : devices_) {
    if (d.joystick) continue;
    if (SDL_IsGameController(deviceIndex)) {
      d.controller = SDL_GameControllerOpen(deviceIndex);
      d.joystick = d.controller ? SDL_GameControllerGetJoystick(d.controller) : nullptr;
    }
    // A controller that fails to open, or a device with no mapping, is opened as a plain joystick;
    // if that fails too, the slot stays free.
    if (!d.joystick) d.joystick = SDL_JoystickOpen(deviceIndex);
    if (d.joystick) d.instance = SDL_JoystickInstanceID(d.joystick);
    return;
  }
}

void SdlJoysticks::removed(SDL_JoystickID instance) {
  for (Device& d : devices_)
    if (d.joystick && d.instance == instance) close(d);
}

void SdlJoysticks::close(Device& d) {
  // Closing a controller also closes its joystick, so only one of the two is closed.
  if (d.controller)
    SDL_GameControllerClose(d.controller);
  else if (d.joystick)
    SDL_JoystickClose(d.joystick);
  d = Device{};
}

bool SdlJoysticks::read(int device, JoystickReading& reading) {
  reading = JoystickReading{};
  if (device < 0 || device >= kMaxJoysticks) return false;
  Device& d = devices_[size_t(device)];
  // An empty, out-of-range or unplugged slot reads as false with a blank reading.
  if (!d.joystick || !SDL_JoystickGetAttached(d.joystick)) return false;
  SDL_GameControllerUpdate();
  if (d.controller) {
    auto pressed = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(d.controller, b) != 0;
    };
    bool left = pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         right = pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    bool up = pressed(SDL_CONTROLLER_BUTTON_DPAD_UP),
         down = pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // A held d-pad direction overrides the left stick on that axis.
    reading.x =
        left || right
            ? digitalPosition(left, right)
            : stickPosition(SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_LEFTX));
    reading.y =
        up || down
            ? digitalPosition(up, down)
            : stickPosition(SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_LEFTY));
    // Buttons take bits 0 to 13 in table order; the triggers follow as bits 14 and 15.
    for (size_t i = 0; i < kControllerButtons.size(); ++i)
      if (pressed(kControllerButtons[i])) reading.buttons |= bit(int(i));
    if (SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >
        kTriggerThreshold)
      reading.buttons |= bit(int(kControllerButtons.size()));
    if (SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >
        kTriggerThreshold)
      reading.buttons |= bit(int(kControllerButtons.size()) + 1);
    return true;
  }
  SDL_JoystickUpdate();
  // Raw joysticks use the first hat as the d-pad and axes 0 and 1 as the stick, centred when
  // missing.
  Uint8 hat = SDL_JoystickNumHats(d.joystick) > 0 ? SDL_JoystickGetHat(d.joystick, 0) : 0;
  bool left = hat & SDL_HAT_LEFT, right = hat & SDL_HAT_RIGHT, up = hat & SDL_HAT_UP,
       down = hat & SDL_HAT_DOWN;
  int axes = SDL_JoystickNumAxes(d.joystick);
  reading.x = left || right ? digitalPosition(left, right)
              : axes > 0    ? stickPosition(SDL_JoystickGetAxis(d.joystick, 0))
                            : JoystickReading::kCentre;
  reading.y = up || down ? digitalPosition(up, down)
              : axes > 1 ? stickPosition(SDL_JoystickGetAxis(d.joystick, 1))
                         : JoystickReading::kCentre;
  // At most 32 buttons fit the 32-bit mask.
  for (int b = 0, n = SDL_JoystickNumButtons(d.joystick); b < n && b < 32; ++b)
    if (SDL_JoystickGetButton(d.joystick, b)) reading.buttons |= bit(b);
  return true;
}

}  // namespace vx::platform::sdl
