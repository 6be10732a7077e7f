/*
 * Moves a key one frame per call and lets scripts rewrite its counter, but only to a value that
 * agrees with whether the key is down.
 */
#include "input/KeyStates.h"

namespace vx::input {

void KeyStates::stepWith(int key, bool pressed) {
  KeyRecord& r = records_[size_t(key)];
  if (r.down == pressed) {
    r.counter += pressed ? 1 : -1;
    return;
  }
  r.down = pressed;
  // A change of state restarts the run. For example, after 5 held frames (counter 5), a release
  // sets the counter to -1.
  r.counter = pressed ? 1 : -1;
  if (pressed) ++r.presses;
}

void KeyStates::writeCounter(int key, int64_t value) {
  KeyRecord& r = records_[size_t(key)];
  r.counter = (r.down && value > 0) || (!r.down && value < 0) ? value : 0;
}

}  // namespace vx::input
