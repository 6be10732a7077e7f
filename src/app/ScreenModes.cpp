/*
 * Moves window 0 between windowed, maximised and full-screen display. Entering full screen or a
 * first maximise saves the logical size, fitted display size and position in windows.saved.
 * returnToWindowed and leaveMaximised restore from that save. Every path ends by recomputing the
 * display fit and redrawing.
 */
#include "app/ScreenModes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"

namespace vx {

namespace {

constexpr const char* kNoFullScreenModeUtf8 =
    "PC環境が %d x %d 解像度でのフルスクリーンに対応していません。";

// Fills the two %d placeholders in order with width, then height, and converts to CP932, keeping
// the UTF-8 text if conversion fails.
std::string noFullScreenModeText(int width, int height) {
  std::string text = kNoFullScreenModeUtf8;
  for (int value : {width, height}) {
    size_t at = text.find("%d");
    text.replace(at, 2, std::to_string(value));
  }
  return sjis::fromUtf8(text).value_or(text);
}

// The client area a framed window may take within the work area.
ClientSize usableClientArea(const platform::Window& window) {
  const platform::Rect area = window.workArea();
  int left = 0, top = 0, right = 0, bottom = 0;
  window.frameExtents(left, top, right, bottom);
  // Each side is kept at least 1, so a frame larger than the work area still gives a size.
  return {std::max(area.width - left - right, 1), std::max(area.height - top - bottom, 1)};
}

void rememberSizes(GameWindows& all) {
  const GameWindow& w = all.main();
  all.saved.gameWidth = w.logicalWidth;
  all.saved.gameHeight = w.logicalHeight;
  all.saved.displayWidth = w.fit.width;
  all.saved.displayHeight = w.fit.height;
  w.handle->position(all.saved.x, all.saved.y);
}

void followMonitor(Engine& engine, const platform::Window& window) {
  const platform::Rect monitor = window.displayBounds();
  if (monitor.empty()) return;
  engine.process.desktopWidth = monitor.width;
  engine.process.desktopHeight = monitor.height;
}

// Back to a window at the saved place and size, after full screen ended or failed.
void returnToWindowed(Engine& engine) {
  GameWindows& all = engine.windows;
  GameWindow& w = all.main();
  w.handle->setFullscreen(false);
  all.fullscreen = false;
  followMonitor(engine, *w.handle);
  // When nothing was saved (gameWidth 0), the current logical size is kept.
  if (all.saved.gameWidth > 0) {
    w.logicalWidth = all.saved.gameWidth;
    w.logicalHeight = all.saved.gameHeight;
  }
  if (all.maximised) {
    // A window maximised before full screen comes back centred at its logical size.
    all.maximised = false;
    if (!all.resizable) w.handle->setResizable(false);
    if (w.handle->maximized()) w.handle->restore();
    const ClientSize usable = usableClientArea(*w.handle);
    // Client and previous sizes are both the logical size, so neither side changed and width
    // leads: the logical size, shrunk in proportion to the usable area.
    const ClientSize size =
        fitClientToAspect(w.logicalWidth, w.logicalHeight, w.logicalWidth, w.logicalHeight,
                          w.logicalWidth, w.logicalHeight, usable.width, usable.height);
    const platform::Rect area = w.handle->workArea();
    w.handle->setClientSize(size.width, size.height);
    // Centred in the work area, and clamped so the corner goes no further left or up than 0.
    w.handle->setPosition(std::max(area.x + (area.width - size.width) / 2, 0),
                          std::max(area.y + (area.height - size.height) / 2, 0));
  } else if (all.saved.displayWidth > 0) {
    w.handle->setClientSize(all.saved.displayWidth, all.saved.displayHeight);
    w.handle->setPosition(all.saved.x, all.saved.y);
  }
  updateDisplayFit(engine, w);
  redrawWindow(w);
}

}  // namespace

ClientSize fitClientToAspect(int gw, int gh, int cw, int ch, int pw, int ph, int maxWidth,
                             int maxHeight) {
  // Without a game size there is no ratio, so the client is taken as it is.
  if (gw <= 0 || gh <= 0) return {std::max(cw, 1), std::max(ch, 1)};
  int64_t width = 0, height = 0;
  // Compare the changes in the game's proportions: the side moved more leads.
  const int64_t widthChange = std::llabs(int64_t{cw} - pw) * gh;
  const int64_t heightChange = std::llabs(int64_t{ch} - ph) * gw;
  // Example: game 640x480 resized from 640x480 to 800x500 gives 160*480=76800 against
  // 20*640=12800, so width leads and the height becomes 600. With a limit of 1000x550, 1000*480
  // exceeds 550*640, so the height takes 550 and the width becomes 733.
  if (widthChange >= heightChange) {
    width = cw;
    height = int64_t{cw} * gh / gw;
  } else {
    height = ch;
    width = int64_t{ch} * gw / gh;
  }
  if (maxWidth > 0 && maxHeight > 0 && (width > maxWidth || height > maxHeight)) {
    if (int64_t{maxWidth} * gh <= int64_t{maxHeight} * gw) {
      width = maxWidth;
      height = int64_t{maxWidth} * gh / gw;
    } else {
      height = maxHeight;
      width = int64_t{maxHeight} * gw / gh;
    }
  }
  return {static_cast<int>(std::max<int64_t>(width, 1)),
          static_cast<int>(std::max<int64_t>(height, 1))};
}

ClientSize chooseFullScreenTarget(const std::vector<platform::DisplayMode>& modes,
                                  const platform::DisplayMode& desktop, int gameWidth,
                                  int gameHeight, bool useDisplayModes) {
  const ClientSize monitor{desktop.width, desktop.height};
  if (!useDisplayModes || desktop.height <= 0) return monitor;
  // Ratios are compared in thousandths: 1920x1080 and 1280x720 both give 1777.
  const int64_t ratio = int64_t{desktop.width} * 1000 / desktop.height;
  const platform::DisplayMode* best = nullptr;
  for (const auto& m : modes) {
    if (m.height <= 0 || m.bitsPerPixel != desktop.bitsPerPixel) continue;
    if (int64_t{m.width} * 1000 / m.height != ratio) continue;
    if (m.width < gameWidth || m.height < gameHeight) continue;
    const int64_t area = int64_t{m.width} * m.height;
    // The smallest qualifying mode wins; with equal areas, the first one listed stays.
    if (!best || area < int64_t{best->width} * best->height) best = &m;
  }
  return best ? ClientSize{best->width, best->height} : monitor;
}

std::optional<platform::DisplayMode> findExactMode(const std::vector<platform::DisplayMode>& modes,
                                                   int width, int height, int bitsPerPixel) {
  for (const auto& m : modes)
    if (m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel) return m;
  return std::nullopt;
}

int setFullScreen(Engine& engine, bool on) {
  GameWindows& all = engine.windows;
  GameWindow& w = all.main();
  if (!w.handle || on == all.fullscreen) return 0;
  if (!on) {
    returnToWindowed(engine);
    return 1;
  }
  // The monitor that holds the window is the desktop from now on.
  followMonitor(engine, *w.handle);
  platform::DisplayMode desktop = w.handle->displayMode();
  // The mode keeps the current colour depth but takes the followed monitor's size as the desktop
  // size.
  desktop.width = engine.process.desktopWidth;
  desktop.height = engine.process.desktopHeight;
  // Saved before the switch, so every failure path below and the later return can restore the
  // windowed place and size.
  rememberSizes(all);
  const std::vector<platform::DisplayMode> modes = w.handle->displayModes();
  const ClientSize target = chooseFullScreenTarget(modes, desktop, w.logicalWidth, w.logicalHeight,
                                                   engine.settings.machine.fullscreenDisplayMode);
  // When the chosen size is no mode at the desktop's depth, the window is put back and a plain box
  // names the size.
  if (!findExactMode(modes, target.width, target.height, desktop.bitsPerPixel)) {
    returnToWindowed(engine);
    engine.messages.showBox("", noFullScreenModeText(target.width, target.height));
    return -1;
  }
  if (!w.handle->setFullscreen(true, target.width, target.height)) {
    returnToWindowed(engine);
    // A mode that exists but that the platform refuses is reported as a non-fatal numbered
    // message.
    engine.messages.report(msg::kDisplayModeRefused, false);
    return -1;
  }
  all.fullscreen = true;
  all.fullscreenWidth = target.width;
  all.fullscreenHeight = target.height;
  updateDisplayFit(engine, w);
  w.handle->warpMouse(target.width / 2, target.height / 2);
  redrawWindow(w);
  return 1;
}

void maximiseWindow(Engine& engine, int number, bool done) {
  GameWindows& all = engine.windows;
  GameWindow& w = all[number];
  if (!w.handle) return;
  // Reported as the window number plus one, whether or not the maximise is allowed.
  all.events.maximiseRequest = number + 1;
  if (!w.maximiseAllowed) {
    // Only reported: a maximise the desktop already carried out is undone.
    if (done) w.handle->restore();
    return;
  }
  if (number == 0) {
    if (all.fullscreen) return;
    // Sizes are saved only on the first maximise, so a repeated one keeps the sizes from before
    // the window was maximised.
    if (!all.maximised) {
      // The maximised picture needs a sizing border while it lasts.
      if (!all.resizable) w.handle->setResizable(true);
      rememberSizes(all);
      all.maximised = true;
    }
  }
  // When done is true the desktop has already maximised the window, so only the fit and the redraw
  // follow.
  if (!done) {
    w.ownMaximise = true;
    w.handle->maximize();
  }
  updateDisplayFit(engine, w);
  redrawWindow(w);
}

void leaveMaximised(Engine& engine) {
  GameWindows& all = engine.windows;
  GameWindow& w = all.main();
  if (!all.maximised || !w.handle) return;
  all.maximised = false;
  w.ownMaximise = false;
  if (w.handle->maximized()) w.handle->restore();
  if (!all.resizable) w.handle->setResizable(false);
  if (all.saved.displayWidth > 0)
    w.handle->setClientSize(all.saved.displayWidth, all.saved.displayHeight);
  updateDisplayFit(engine, w);
  redrawWindow(w);
}

void followMainResize(Engine& engine, int width, int height) {
  GameWindows& all = engine.windows;
  GameWindow& w = all.main();
  if (!w.handle) return;
  // The fit before the resize serves as the previous size, which fitClientToAspect needs to see
  // which side the user moved.
  const int previousWidth = w.fit.width, previousHeight = w.fit.height;
  const ClientSize usable = usableClientArea(*w.handle);
  const ClientSize fitted =
      fitClientToAspect(w.logicalWidth, w.logicalHeight, width, height, previousWidth,
                        previousHeight, usable.width, usable.height);
  if (fitted != ClientSize{width, height}) w.handle->setClientSize(fitted.width, fitted.height);
  updateDisplayFit(engine, w);
  // When the display size did not change, there is nothing to redraw and the sub-windows keep
  // their sizes.
  if (w.fit.width == previousWidth && w.fit.height == previousHeight) return;
  redrawWindow(w);
  // Sub-windows keep the main window's zoom: their client is their logical size
  // scaled as the game is.
  for (int i = 1; i < GameWindows::kCount; ++i) {
    GameWindow& sub = all[i];
    if (sub.existence != 1 || !sub.handle || w.logicalWidth <= 0 || w.logicalHeight <= 0) continue;
    // Example: main logical 640x480 shown at 960x720 makes a 200x100 sub-window 300x150; each side
    // is at least 1.
    sub.handle->setClientSize(static_cast<int>(std::max<int64_t>(
                                  int64_t{sub.logicalWidth} * w.fit.width / w.logicalWidth, 1)),
                              static_cast<int>(std::max<int64_t>(
                                  int64_t{sub.logicalHeight} * w.fit.height / w.logicalHeight, 1)));
    updateDisplayFit(engine, sub);
    redrawWindow(sub);
  }
}

}  // namespace vx
