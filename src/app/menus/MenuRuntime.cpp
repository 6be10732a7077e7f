#include "app/menus/MenuRuntime.h"

#include "app/Engine.h"
#include "platform/TrayIcon.h"

namespace vx::menus {

namespace {

// The pop-up a request names opens the submenu of its top menu's first item.
int firstSubmenu(const platform::MenuTable& table) {
  const auto* top = table.menu(0);
  return top && !top->empty() ? top->front().submenu : -1;
}

void postMenuCommand(Engine& engine, uint32_t command) {
  platform::Event event;
  event.type = platform::EventType::MenuCommand;
  event.window = 0;
  event.key = static_cast<int>(command);
  handleMenuEvent(engine, event);
}

}  // namespace

int scriptMenuCommand(uint32_t command) {
  return static_cast<int>(command & 0xFFFFu);
}

void openRequestedPopup(Engine& engine) {
  const PopupMenuRequest request = engine.frame.popup;
  engine.frame.popup = {};
  if (request.menu != kScriptPopup && request.menu != kTrayPopup) return;
  GameWindow& w = engine.windows.main();
  if (!w.handle) return;
  const platform::MenuTable& table =
      engine.menus.tables[request.menu == kScriptPopup ? MenuTableId::Popup : MenuTableId::Tray];
  const int submenu = firstSubmenu(table);
  uint32_t chosen = 0;
  // The request is relative to the picture; the menu opens at that client point.
  if (submenu >= 0)
    chosen = engine.platform.showPopupMenu(0, table, submenu, request.x + w.fit.offsetX,
                                           request.y + w.fit.offsetY);
  // The window keeps the menu's picture until the next present; a full redraw
  // puts the game back wherever the menu covered it.
  redrawWindow(w);
  postMenuCommand(engine, chosen);
}

void updateFullscreenMenuBar(Engine& engine) {
  GameWindow& w = engine.windows.main();
  if (!w.handle) return;
  bool inStrip = false;
  if (engine.windows.fullscreen && engine.menus.barAttached[0]) {
    int x = 0, y = 0, width = 0, height = 0;
    w.handle->mousePosition(x, y);
    w.handle->clientSize(width, height);
    inStrip = x >= 0 && x < width && y >= 0 && y < w.handle->menuBarHeight();
  }
  if (inStrip == engine.menus.fullscreenBarShown) return;
  engine.menus.fullscreenBarShown = inStrip;
  w.handle->showMenuBarOverlay(inStrip);
  if (!inStrip) redrawWindow(w);
}

void handleMenuEvent(Engine& engine, const platform::Event& event) {
  using T = platform::EventType;
  if (event.type == T::MenuCommand) {
    engine.windows.events.lastMenuCommand = scriptMenuCommand(static_cast<uint32_t>(event.key));
    return;
  }
  if (event.type != T::TrayClicked) return;
  GameWindow& w = engine.windows.main();
  if (w.handle) w.handle->raise();
  redrawWindow(w);
  // A double click, or the right button released, opens the icon's menu at the
  // cursor, relative to the picture.
  const bool opens = (event.button == 1 && event.clicks >= 2) || event.button == 3;
  if (!opens || !w.handle) return;
  int x = 0, y = 0;
  w.handle->mousePosition(x, y);
  engine.frame.popup = {kTrayPopup, x - w.fit.offsetX, y - w.fit.offsetY};
}

bool attachMenuBar(Engine& engine, GameWindow& window, std::string_view fullPath) {
  bool& attached = engine.menus.barAttached[size_t(window.number)];
  if (fullPath.empty()) {
    if (window.handle) window.handle->setMenuBar(nullptr);
    attached = false;
    return true;
  }
  const ObjectNode* set = engine.trees.menus.find(fullPath, 1);
  if (!set) return false;
  // A table that filled up keeps the part built so far, as the system's menus do.
  buildMenuBar(engine.menus.tables, *set);
  if (window.handle) window.handle->setMenuBar(&engine.menus.tables[MenuTableId::WindowBar]);
  attached = true;
  return true;
}

void removeTrayIcon(Engine& engine) {
  TrayState& tray = engine.menus.tray;
  if (!tray.shown) return;
  tray.shown = false;
  if (platform::TrayIcon* icon = engine.platform.trayIcon()) icon->remove();
  tray.layerIcon.clear();
}

}  // namespace vx::menus
