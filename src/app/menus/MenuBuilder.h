// Turning a set of the menu tree into a built menu (platform::MenuTable) that a
// backend draws: the window's menu bar (table 0), the script's pop-up menu (table 1)
// and the notification-area icon's menu (table 2).
//
// Each table holds at most 128 menus. One running counter, shared by the three tables
// and reset before every build, numbers the menus a build makes; a build that needs a
// menu numbered 127 or more stops there and reports the table as full (-1), leaving
// what it built so far in place.
#pragma once

#include <array>

#include "objects/ObjectTree.h"
#include "platform/MenuTable.h"

namespace vx::menus {

enum class MenuTableId : int { WindowBar = 0, Popup = 1, Tray = 2 };

// The label and identifier of the single top item of the two pop-up menus.
inline constexpr std::string_view kPopupTopText = "MENUSET";
inline constexpr uint32_t kPopupTopCommand = 1;

struct MenuTables {
  std::array<platform::MenuTable, 3> tables;
  int counter = 0;  // the next free menu number of the table being built

  platform::MenuTable& operator[](MenuTableId id) { return tables[size_t(id)]; }
  const platform::MenuTable& operator[](MenuTableId id) const { return tables[size_t(id)]; }
};

// Fills the next menu of table `id` from the shown children of `set` (recursing into
// child sets that have children of their own); 0, or -1 when the table is full.
int buildMenu(MenuTables& tables, MenuTableId id, const ObjectNode& set);

// Rebuilds table 0 with the set's items directly in its top menu (the bar).
int buildMenuBar(MenuTables& tables, const ObjectNode& set);
// Rebuilds table 1 or 2: a top menu with the one item "MENUSET" whose submenu (menu
// 1) holds the set's items.
int buildPopupMenu(MenuTables& tables, MenuTableId id, const ObjectNode& set);

}  // namespace vx::menus
