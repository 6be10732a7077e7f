// Joysticks and game controllers through SDL: devices keep a number 0 ... 15 while
// plugged in, and each reading becomes the two axes and 32 buttons scripts see.
//
// Game controllers (SDL's standard layout) map as follows, a deliberate choice
// documented in docs/input.md:
// - direction: the D-pad, else the left stick. The D-pad is digital and gives the
//   extreme positions; the stick is analog and reads as the centre inside a dead zone
//   of kStickDeadZone (a resting stick is seldom exactly at its centre and would
//   otherwise press a direction in every menu);
// - buttons 1 ... 32: kControllerButtons in order, then the triggers as buttons.
// Other joysticks: axes 0 and 1 (same dead zone), hat 0 over them, buttons 0 ... 31.
#pragma once

#include <SDL.h>

#include <array>

#include "platform/Platform.h"

namespace vx::platform::sdl {

constexpr int kStickDeadZone = 8000;  // of 32767

class SdlJoysticks {
 public:
  SdlJoysticks() = default;
  ~SdlJoysticks();
  SdlJoysticks(const SdlJoysticks&) = delete;
  SdlJoysticks& operator=(const SdlJoysticks&) = delete;

  // Starts SDL's joystick layer and opens every device present (once).
  void open();
  int count() const;
  bool read(int device, JoystickReading& reading);
  // Hot-plug: SDL's device events, by device index (added) or instance id (removed).
  void added(int deviceIndex);
  void removed(SDL_JoystickID instance);

 private:
  struct Device {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // the controller's own, or an opened plain one
    SDL_JoystickID instance = -1;
  };
  void close(Device& device);

  bool started_ = false;
  std::array<Device, kMaxJoysticks> devices_{};
};

// A stick axis (-32768 ... 32767) as a position 0 ... 65535 with the dead zone.
uint32_t stickPosition(int value);
// The position of a direction given by two digital inputs (negative, positive side).
uint32_t digitalPosition(bool negative, bool positive);

}  // namespace vx::platform::sdl
