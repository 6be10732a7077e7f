// SDL scancodes (physical key positions) to the Windows virtual-key numbers that
// scripts read.
#pragma once

namespace vx::platform::sdl {

// 0 when the key has no virtual-key number.
int virtualKeyFromScancode(int scancode);

}  // namespace vx::platform::sdl
