#include "app/commands/MainLoopCommands.h"

#include <algorithm>
#include <limits>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "script/CommandTable.h"

namespace vx::commands {

namespace {

constexpr auto kFrameRate = script::command("FRAME_RATE");
constexpr auto kSystemSettings = script::command("SYSTEM_SETTINGS");
constexpr int kLargestSide = 8192;

}  // namespace

int8_t frameRate(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kFrameRate.slot) != 0) return -1;
  constexpr int kRate = kFrameRate.param("rate"), kSkip = kFrameRate.param("skip");
  // The binder has kept the rate at 1 or more; the pacer holds it in 32 bits, where a
  // huge value must not wrap to 0 and divide the period by it.
  if (m.args.has(kRate))
    e.pacer.setFrameRate(static_cast<int>(
        std::min<int64_t>(m.args.value(kRate), std::numeric_limits<int32_t>::max())));
  if (m.args.has(kSkip)) e.pacer.setFrameSkip(m.args.value(kSkip) != 0);
  return 0;
}

int8_t systemSettings(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kSystemSettings.slot) != 0) return -1;
  const script::ArgumentBinder& a = m.args;
  constexpr int kNoScreenSaver = kSystemSettings.param("no_screensaver"),
                kBackground = kSystemSettings.param("background"),
                kWidth = kSystemSettings.param("width"), kHeight = kSystemSettings.param("height"),
                kFirstClock = kSystemSettings.param("clock0");

  // A screen-saver executable is the screen saver: nothing there may forbid it.
  if (a.has(kNoScreenSaver)) {
    e.windows.screenSaverForbidden = a.value(kNoScreenSaver) != 0;
    if (!e.process.screenSaverMode) e.platform.allowScreenSaver(!e.windows.screenSaverForbidden);
  }
  // Switching the background mode counts only while the player has the focus, so a
  // game cannot stop pausing behind the user's back.
  if (a.has(kBackground) && e.windows.main().active)
    e.playClocks.setRunInBackground(a.value(kBackground) != 0);

  if (a.has(kWidth) && a.has(kHeight) && a.value(kWidth) > 0 && a.value(kHeight) > 0) {
    GameWindow& w = e.windows.main();
    w.logicalWidth = static_cast<int>(std::min<int64_t>(a.value(kWidth), kLargestSide));
    w.logicalHeight = static_cast<int>(std::min<int64_t>(a.value(kHeight), kLargestSide));
    // Windowed, the client area takes the new size; full screen or maximised, the
    // picture is fitted again into the area it has.
    if (w.handle && !e.windows.fullscreen && !e.windows.maximised)
      resizeClient(e, w, w.logicalWidth, w.logicalHeight);
    else
      updateDisplayFit(e, w);
    redrawWindow(w);
  }

  for (int k = 0; k < PlayClocks::kClockCount; ++k) {
    if (!a.has(kFirstClock + k)) continue;
    if (a.value(kFirstClock + k) == 0)
      e.playClocks.stopClock(k);
    else
      e.playClocks.startClock(k);
  }
  return 0;
}

}  // namespace vx::commands
