/*
 * Answers menu traffic for the headless platform. admit filters the event queue: it stores queued
 * pop-up choices and drops bar choices or tray clicks that could not happen. popup takes the
 * oldest stored choice for each menu it opens, paints the menu and records it. The tray keeps its
 * counters, tip, icon size and item labels in a state that tests read.
 */
#include "platform/headless/HeadlessMenus.h"

namespace vx::platform::headless {

bool HeadlessTray::show(const TrayIconRequest& request, bool add) {
  if (!host_) return false;
  // Picks which counter to bump: adds for a new icon, changes for an update.
  ++(add ? state_.adds : state_.changes);
  state_.shown = true;
  state_.tip = request.tip;
  const bool picture = request.icon.pixels && request.icon.width > 0 && request.icon.height > 0;
  state_.iconWidth = picture ? request.icon.width : 0;
  state_.iconHeight = picture ? request.icon.height : 0;
  return true;
}

void HeadlessTray::setMenu(const MenuTable& table) {
  state_.menu.clear();
  const auto* top = table.menu(0);
  // The tray's items are the submenu of the first top-level entry. A missing or empty top menu
  // leaves the list empty.
  const auto* items = top && !top->empty() ? table.menu(top->front().submenu) : nullptr;
  if (items)
    for (const MenuEntry& e : *items) state_.menu.push_back(e.text);
}

void HeadlessTray::remove() {
  ++state_.removals;
  state_.shown = false;
}

bool HeadlessMenus::admit(const Event& event, const HeadlessShared& shared) {
  switch (event.type) {
    case EventType::MenuChoiceQueued:
      // The choice is held back from the engine. The next popup uses it, and choices are used in
      // the order they arrived.
      choices_.push_back(static_cast<uint32_t>(event.key));
      return false;
    case EventType::MenuCommand: {
      auto it = shared.windows.find(event.window);
      const uint32_t command = static_cast<uint32_t>(event.key);
      if (it != shared.windows.end() && it->second->menuBar().choosable(0, command)) return true;
      log_("[menu bar] no enabled item " + std::to_string(command) + " to choose\n");
      return false;
    }
    case EventType::TrayClicked:
      if (tray_.state().shown) return true;
      log_("[tray] no icon to click\n");
      return false;
    default:
      return true;
  }
}

uint32_t HeadlessMenus::popup(HeadlessShared& shared, int window, const MenuTable& table, int menu,
                              int x, int y) {
  HeadlessPopupRecord record{window, x, y, {}, 0};
  const auto* items = table.menu(menu);
  if (items)
    for (const MenuEntry& e : *items) record.labels.push_back(e.text);
  if (!choices_.empty()) {
    const uint32_t wanted = choices_.front();
    choices_.pop_front();
    // A queued 0 dismisses without a note. A choice that is not choosable in this menu is logged,
    // and the menu still returns 0.
    if (wanted != 0 && table.choosable(menu, wanted))
      record.chosen = wanted;
    else if (wanted != 0)
      log_("[menu] no enabled item " + std::to_string(wanted) + " in the open menu\n");
  }
  auto it = shared.windows.find(window);
  if (it != shared.windows.end() && items) it->second->paintPopup(*items, x, y);
  log_("[menu] " +
       (record.chosen ? "chose " + std::to_string(record.chosen) : std::string("none")) + "\n");
  popups_.push_back(std::move(record));
  // 0 means the menu was dismissed with nothing chosen.
  return popups_.back().chosen;
}

}  // namespace vx::platform::headless
