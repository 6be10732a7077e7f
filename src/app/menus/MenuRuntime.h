// The menus' part of frames and window events: the pop-up opened at the end of a
// frame, the full-screen menu bar, menu commands reaching the scripts, clicks on the
// notification-area icon, attaching a window's menu bar and removing the icon.
#pragma once

#include <string_view>

#include "platform/Platform.h"

namespace vx {
class Engine;
struct GameWindow;
}  // namespace vx

namespace vx::menus {

// Step 13 of a frame: opens the requested pop-up menu (if any), holding the frame
// until it closes, and posts the chosen command (0 for none) as a menu command.
void openRequestedPopup(Engine& engine);

// Step 11 of a frame: in full screen, shows window 0's menu bar while the mouse is in
// the top strip of the bar's height and hides it (redrawing the picture) when it leaves.
void updateFullscreenMenuBar(Engine& engine);

// The menu events of the platform (MenuCommand, TrayClicked); other events are left.
void handleMenuEvent(Engine& engine, const platform::Event& event);

// A command number as the scripts read it after a menu command: the low 16 bits that
// the window's command message carries.
int scriptMenuCommand(uint32_t command);

// Builds table 0 from the menu set at `fullPath` and attaches it to the window as its
// menu bar; an empty path removes the bar. False when the set does not exist (the
// caller reports it).
bool attachMenuBar(Engine& engine, GameWindow& window, std::string_view fullPath);

// Removes the notification-area icon when it is shown (TRAY_ICON off, shutdown).
void removeTrayIcon(Engine& engine);

}  // namespace vx::menus
