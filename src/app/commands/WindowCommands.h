// The window commands of the scripts: WINDOW (slot 105), WINDOW_HIDE (106) and
// WINDOW_INFO (107).
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::commands {

int8_t window(Engine& e);
int8_t windowHide(Engine& e);
int8_t windowInfo(Engine& e);

}  // namespace vx::commands
