// The key records scripts read: 1024 numbered keys (keyboard, mouse buttons, wheel,
// movement and 16 joysticks), each with a counter, a press count and its state, moved
// once per frame by a small state machine from the raw table of pressed bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx::input {

constexpr int kKeyCount = 1024;
constexpr uint8_t kPressed = 0x80;  // bit 7 of a raw entry

// Key numbers that are not keyboard keys.
constexpr int kAnyKey = 0;
constexpr int kLeftButtonKey = 1;
constexpr int kRightButtonKey = 2;
constexpr int kMiddleButtonKey = 4;
constexpr int kWheelAwayKey = 5;     // also the first extra button
constexpr int kWheelTowardsKey = 6;  // also the second extra button
constexpr int kMouseMovedKey = 7;

constexpr int kJoysticks = 16;
constexpr int kJoystickKeys = 36;  // up, down, left, right, buttons 1 ... 32
constexpr int kJoystickButtons = 32;
constexpr int kFirstJoystickKey = 384;
enum JoystickDirection : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
constexpr int joystickKey(int device, int offset) {
  return kFirstJoystickKey + kJoystickKeys * device + offset;
}
constexpr int joystickButtonKey(int device, int button) {
  return joystickKey(device, 4 + button);
}
static_assert(joystickKey(kJoysticks - 1, kJoystickKeys - 1) < kKeyCount);

// The keyboard keys, in the order the frame poll runs them (key 0 follows them).
constexpr std::array<uint8_t, 117> kKeyboardKeys = [] {
  std::array<uint8_t, 117> keys{};
  size_t n = 0;
  auto add = [&](int from, int to) {
    for (int k = from; k <= to; ++k) keys[n++] = uint8_t(k);
  };
  add(8, 9), add(13, 13), add(16, 19), add(27, 27), add(32, 40), add(44, 57), add(65, 90),
      add(96, 135), add(144, 145), add(160, 165), add(186, 192), add(219, 222), add(226, 226);
  return keys;
}();

struct KeyRecord {
  int64_t counter = 0;  // n > 0 held n frames, n < 0 released -n frames, 0 never seen
  int64_t presses = 0;  // times the key went down
  bool down = false;
};

class KeyStates {
 public:
  // Raw pressed bits, refreshed by the polls before the state machine reads them.
  std::array<uint8_t, kKeyCount> raw{};

  // Moves key k one frame on from its raw entry.
  void step(int key) { stepWith(key, (raw[size_t(key)] & kPressed) != 0); }
  void stepWith(int key, bool pressed);

  const KeyRecord& operator[](int key) const { return records_[size_t(key)]; }
  bool held(int key) const { return records_[size_t(key)].counter > 0; }

  // Scripts may rewrite a counter, but only in agreement with the key's state:
  // positive while down, negative while up, anything else stores 0.
  void writeCounter(int key, int64_t value);
  void writePresses(int key, int64_t value) { records_[size_t(key)].presses = value; }

 private:
  std::array<KeyRecord, kKeyCount> records_{};
};

}  // namespace vx::input
