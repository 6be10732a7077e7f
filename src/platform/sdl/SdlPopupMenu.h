// Pop-up menus drawn with Dear ImGui inside a game window: modal, over the window's
// last picture, with check marks, greyed items, separators and submenus, and mouse,
// keyboard (arrows, Enter, Escape) and gamepad navigation.
#pragma once

#include <cstdint>

#include "platform/MenuTable.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform::sdl {

// Opens menu `menu` of `table` at client point x, y and returns the command of the
// item chosen, or 0 when the menu was dismissed (Escape, a click outside it).
uint32_t runPopupMenu(SdlWindow& window, const MenuTable& table, int menu, int x, int y);

// Draws the items of menu `menu` into the current ImGui menu or pop-up (submenus
// open as nested menus); the command of an item activated this frame, else 0.
uint32_t drawMenuItems(const MenuTable& table, int menu, int depth = 0);

}  // namespace vx::platform::sdl
