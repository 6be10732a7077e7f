#include "app/Engine.h"

#include "app/HandlerTable.h"

#include "platform/Platform.h"

namespace vx {

uint32_t PlatformFrameClock::now() { return platform_.ticks(); }
void PlatformFrameClock::sleep(uint32_t milliseconds) { platform_.sleep(milliseconds); }

Engine::Engine(platform::Platform& p)
    : platform(p),
      messages(p, process),
      clock(p),
      pacer(clock),
      playClocks(clock, engineLock),
      debugLog(*this),
      script(*this, commandHandlers()) {}

Engine::~Engine() = default;

}  // namespace vx
