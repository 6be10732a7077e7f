#include "app/menus/MenuBuilder.h"

#include "app/menus/MenuItem.h"
#include "base/ShiftJis.h"

namespace vx::menus {

namespace {

constexpr int kFirstFullEntry = platform::MenuTable::kMenus - 1;

platform::MenuTable& reset(MenuTables& tables, MenuTableId id) {
  platform::MenuTable& table = tables[id];
  table.menus.clear();
  tables.counter = 0;
  return table;
}

// Makes sure menu `number` exists (empty) in the table.
void ensureMenu(platform::MenuTable& table, int number) {
  if (table.menus.size() <= size_t(number)) table.menus.resize(size_t(number) + 1);
}

}  // namespace

int buildMenu(MenuTables& tables, MenuTableId id, const ObjectNode& set) {
  platform::MenuTable& table = tables[id];
  const int k = tables.counter++;
  if (k >= kFirstFullEntry) return -1;
  ensureMenu(table, k);
  // Children in ascending order key: the first child is the lowest key.
  for (const ObjectNode* child = set.firstChild; child; child = child->next) {
    const MenuItem* item = menuItemOf(child);
    if (!item || item->shown == 0) continue;
    platform::MenuEntry entry;
    entry.command = static_cast<uint32_t>(item->command);
    entry.enabled = item->enabled != 0;
    entry.checked = item->checked == 1;
    int submenu = -1;
    if (item->text.empty()) {
      // A separator is never a submenu and never chosen, whatever its fields say.
      entry.separator = true;
      entry.enabled = false;
    } else {
      entry.text = sjis::toUtf8Lossy(item->text);
      if (child->isSet && child->childCount > 0) {
        submenu = tables.counter;
        if (submenu < platform::MenuTable::kMenus) {
          ensureMenu(table, submenu);
          entry.submenu = submenu;
        }
      }
    }
    table.menus[size_t(k)].push_back(std::move(entry));
    if (submenu >= 0 && buildMenu(tables, id, *child) != 0) return -1;
  }
  return 0;
}

int buildMenuBar(MenuTables& tables, const ObjectNode& set) {
  reset(tables, MenuTableId::WindowBar);
  return buildMenu(tables, MenuTableId::WindowBar, set);
}

int buildPopupMenu(MenuTables& tables, MenuTableId id, const ObjectNode& set) {
  platform::MenuTable& table = reset(tables, id);
  table.menus.resize(2);
  tables.counter = 1;  // the top menu took entry 0; the submenu is the next entry
  platform::MenuEntry top;
  top.text = std::string(kPopupTopText);
  top.command = kPopupTopCommand;
  top.submenu = 1;
  table.menus[0].push_back(std::move(top));
  return buildMenu(tables, id, set);
}

}  // namespace vx::menus
