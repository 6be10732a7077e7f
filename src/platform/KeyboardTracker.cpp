/*
 * Keeps a 256-entry key table from key and mouse-button events. apply maps each event to a virtual
 * key and writes it through setKey. After a Shift, Ctrl or Alt change it also sets the generic
 * modifier entry from its left and right entries.
 */
#include "platform/KeyboardTracker.h"

#include "platform/VirtualKeys.h"

namespace vx::platform {

int mouseButtonKey(int button) {
  switch (button) {
    case 1:
      return vk::kLeftButton;
    case 2:
      return vk::kMiddleButton;
    case 3:
      return vk::kRightButton;
    case 4:
      return vk::kExtraButton1;
    case 5:
      return vk::kExtraButton2;
    default:
      return 0;
  }
}

void KeyboardTracker::setKey(int key, bool down) {
  // Drops key 0 (which mouseButtonKey returns for an unknown button) and any number that cannot
  // index the 256-entry table.
  if (key <= 0 || key > 255) return;
  state_[key] = down ? 0x80 : 0;
}

void KeyboardTracker::apply(const Event& event) {
  switch (event.type) {
    case EventType::KeyDown:
    case EventType::KeyUp: {
      bool down = event.type == EventType::KeyDown;
      int key = event.key;
      // A generic modifier stands for its left key, as a keyboard reports both.
      if (key == vk::kShift) key = vk::kLeftShift;
      if (key == vk::kControl) key = vk::kLeftControl;
      if (key == vk::kAlt) key = vk::kLeftAlt;
      setKey(key, down);
      if (int generic = vk::genericModifier(key)) {
        int left = generic == vk::kShift     ? vk::kLeftShift
                   : generic == vk::kControl ? vk::kLeftControl
                                             : vk::kLeftAlt;
        // Reads the left key and the entry after it. The generic key stays down while either is
        // held, so releasing one of two held Shift keys keeps Shift down.
        bool either = (state_[left] | state_[left + 1]) & 0x80;
        setKey(generic, either);
      }
      break;
    }
    case EventType::MouseButtonDown:
    case EventType::MouseButtonUp:
      setKey(mouseButtonKey(event.button), event.type == EventType::MouseButtonDown);
      break;
    default:
      break;
  }
}

}  // namespace vx::platform
