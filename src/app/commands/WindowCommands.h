// The window commands of the scripts: WINDOW, WINDOW_HIDE and WINDOW_INFO.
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
