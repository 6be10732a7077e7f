/*
 * Presents the game windows to the input module and ties the pause to window focus. The per-loop
 * poll passes each created window's size and picture placement, the per-frame poll passes the
 * frame time and the full-screen bar flag, and the pause follows the main window's active flag.
 */
#include "app/InputPolls.h"

#include "app/Engine.h"

namespace vx {

void pollInputPerLoop(Engine& engine) {
  input::WindowGeometries geometry;
  for (int n = 0; n < GameWindows::kCount; ++n) {
    const GameWindow& w = engine.windows[n];
    input::WindowGeometry& g = geometry[size_t(n)];
    // A window that is closed or has no handle keeps a default-constructed entry.
    if (w.existence != 1 || !w.handle) continue;
    g.handle = w.handle.get();
    g.active = w.active;
    g.logicalWidth = w.logicalWidth;
    g.logicalHeight = w.logicalHeight;
    g.displayWidth = w.fit.width;
    g.displayHeight = w.fit.height;
    g.offsetX = w.fit.offsetX;
    g.offsetY = w.fit.offsetY;
  }
  engine.input.pollPerLoop(geometry);
}

void pollInputPerFrame(Engine& engine) {
  engine.input.pollPerFrame(engine.pacer.frameTime(), engine.menus.fullscreenBarShown);
}

void updatePauseState(Engine& engine) {
  for (int n = 0; n < GameWindows::kCount; ++n) {
    GameWindow& w = engine.windows[n];
    // Runs before the pause is decided, so a minimised main window always pauses the clocks.
    if (w.handle && w.handle->minimized()) w.active = false;
  }
  engine.playClocks.updatePauseState(engine.windows.main().active);
}

}  // namespace vx
