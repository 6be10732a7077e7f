// The notification-area icon ("tray"): one icon of the program with a tip and a menu,
// shown by the desktop's tray host. Backends without a host (or without a desktop)
// answer false from show(); the engine then notes it in the debug log and goes on.
#pragma once

#include <string>

#include "platform/MenuTable.h"
#include "platform/Platform.h"

namespace vx::platform {

struct TrayIconRequest {
  std::string tip;  // UTF-8
  // A 16 x 16 picture (B, G, R, A); no pixels: the program's own icon.
  PictureView icon;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Adds the icon (add = true) or changes the one shown; false when no tray host
  // takes it.
  virtual bool show(const TrayIconRequest& request, bool add) = 0;
  // The menu a click on the icon opens (menu 1 of the table: the "MENUSET" item's
  // submenu), for hosts that show menus of their own.
  virtual void setMenu(const MenuTable& table) = 0;
  virtual void remove() = 0;
};

}  // namespace vx::platform
