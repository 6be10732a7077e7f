#include "app/Engine.h"

#include "app/HandlerTable.h"
#include "audio/SoundSystem.h"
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
      input(p),
      scriptInput(input),
      script(*this, commandHandlers()) {
  script.input = &scriptInput;
  text.note = [this](std::string_view line) { debugLog.write(devtools::DebugLog::kFileName, false, line); };
  windows.watchLayerTree(trees.layers);
}

Engine::~Engine() {
  // The sound thread walks the sound tree: it ends before the trees go.
  sound.reset();
}

}  // namespace vx
