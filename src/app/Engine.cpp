#include "app/Engine.h"

#include "platform/Platform.h"

namespace vx {

uint32_t PlatformFrameClock::now() { return platform_.ticks(); }
void PlatformFrameClock::sleep(uint32_t milliseconds) { platform_.sleep(milliseconds); }

Engine::Engine(platform::Platform& p)
    : platform(p),
      messages(p, process.abortFlag),
      resources(process, messages, settings.game),
      clock(p),
      pacer(clock),
      playClocks(clock, engineLock),
      debugLog(process.gameDirectoryNative, messages),
      script(*this) {
  windows.watchLayerTree(trees.layers);
}

Engine::~Engine() = default;

}  // namespace vx
