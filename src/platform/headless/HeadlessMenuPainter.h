// Draws menus into a headless window's client picture, so that captures show an open
// pop-up menu or the full-screen menu bar. The drawing is plain on purpose: boxes for
// the menu and its rows, one short dash of "ink" per character of a label (dark, or
// grey when the item is disabled), a square for a check mark, a line for a separator
// and a small wedge for a submenu.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/MenuTable.h"

namespace vx::platform::headless {

struct ClientPicture {
  std::vector<uint8_t>& pixels;  // B, G, R, A, rows top first
  int width = 0;
  int height = 0;
};

inline constexpr int kMenuBarHeight = 20;
inline constexpr int kMenuRowHeight = 18;

// The pop-up menu `items` with its top-left corner at x, y (moved so that it stays
// inside the picture where it fits).
void paintPopupMenu(ClientPicture picture, const std::vector<MenuEntry>& items, int x, int y);
// A menu bar across the top of the picture.
void paintMenuBar(ClientPicture picture, const std::vector<MenuEntry>& items);

}  // namespace vx::platform::headless
