// Menus as the engine builds them and the backends draw them: a table of up to 128
// menus, each a list of entries, where an entry may open another menu of the same
// table as its submenu. Plain data with no system handles, so the SDL backend draws
// it with Dear ImGui, the headless backend into its captures, and the tray exports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform {

struct MenuEntry {
  std::string text;  // UTF-8; empty for a separator
  uint32_t command = 0;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  int submenu = -1;  // menu number in the same table; -1: none
};

struct MenuTable {
  static constexpr int kMenus = 128;
  // menus[0] is the top menu: the bar of a window, or the single "MENUSET" item whose
  // submenu a pop-up opens.
  std::vector<std::vector<MenuEntry>> menus;

  bool empty() const { return menus.empty(); }
  const std::vector<MenuEntry>* menu(int number) const {
    return number >= 0 && size_t(number) < menus.size() ? &menus[size_t(number)] : nullptr;
  }
  // Whether `command` belongs to an enabled item reachable from menu `number` (through
  // enabled submenus), i.e. whether a user could choose it there.
  bool choosable(int number, uint32_t command, int depth = 0) const {
    const auto* items = menu(number);
    if (!items || depth > kMenus) return false;
    for (const MenuEntry& e : *items) {
      if (!e.enabled || e.separator) continue;
      if (e.submenu >= 0) {
        if (choosable(e.submenu, command, depth + 1)) return true;
      } else if (e.command == command) {
        return true;
      }
    }
    return false;
  }
};

}  // namespace vx::platform
