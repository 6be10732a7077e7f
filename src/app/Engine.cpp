#include "app/Engine.h"

#include "audio/SoundSystem.h"
#include "platform/Platform.h"

namespace vx {

uint32_t PlatformFrameClock::now() {
  return platform_.ticks();
}
void PlatformFrameClock::sleep(uint32_t milliseconds) {
  platform_.sleep(milliseconds);
}

Engine::Engine(platform::Platform& p)
    : platform(p),
      messages(p, process.abortFlag),
      resources(process, messages, settings.game),
      clock(p),
      pacer(clock),
      playClocks(clock),
      debugLog(process.gameDirectoryNative, messages),
      input(p),
      scriptInput(input),
      scriptHost(*this),
      script(scriptHost, trees.tasks, scriptHost.dispatch()),
      movies(trees.layers) {
  script.input = &scriptInput;
  // The reporter names the failing script file and line of the current task.
  messages.currentScriptLocation = [this](ScriptLocation& where) {
    return script.currentLocation(where);
  };
  // The error dialog needs the pointer, whatever the cursor's auto-hide did.
  messages.onDialogOpen = [this] { input.showCursorForDialog(); };
  // messages.onEdit stays empty until opening the failing script in the author's
  // editor is built: until then Edit closes the dialog as End does.
  text.note = [this](std::string_view line) {
    debugLog.write(devtools::DebugLog::kFileName, false, line);
  };
  windows.watchLayerTree(trees.layers);
  messages.onEdit = [this](const ScriptLocation& where) { openFailingScript(*this, where); };
}

Engine::~Engine() {
  // Reports made while the members go no longer name a script line.
  messages.currentScriptLocation = nullptr;
  // The sound thread walks the sound tree: it ends before the trees go.
  sound.reset();
}

}  // namespace vx
