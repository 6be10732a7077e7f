// Keeps a keyboard-state table from the key and button events a backend delivers,
// for backends that have no keyboard of their own to ask (the headless backend).
#pragma once

#include "platform/Platform.h"

namespace vx::platform {

class KeyboardTracker {
 public:
  // Follows one delivered event (other event types are ignored).
  void apply(const Event& event);
  const KeyboardState& state() const { return state_; }
  void reset() { state_.fill(0); }

 private:
  void setKey(int key, bool down);
  KeyboardState state_{};
};

// The virtual-key number of a mouse button number of Event (1 left, 2 middle,
// 3 right, 4 and 5 the extra buttons); 0 for others.
int mouseButtonKey(int button);

}  // namespace vx::platform
