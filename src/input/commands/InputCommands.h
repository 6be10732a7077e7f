// The input commands: INPUT_SWITCH (slot 49) turns keyboard, joystick and mouse input
// on and off; MOUSE_CURSOR (slot 69) sets the cursor's auto-hide, position and shape.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script::commands {

int8_t inputSwitch(Engine& e);  // slot 49
int8_t mouseCursor(Engine& e);  // slot 69

}  // namespace vx::script::commands
