// The menu commands of the scripts: MENU, MENU_POPUP, MENU_DELETE, MENU_INFO and the
// notification-area icon's TRAY_ICON.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::commands {

int8_t menu(Engine& e);
int8_t menuPopup(Engine& e);
int8_t menuDelete(Engine& e);
int8_t menuInfo(Engine& e);
int8_t trayIcon(Engine& e);

// MENU's order-key arithmetic: the argument's assignment operator applied to the
// item's current key in 32 bits, never giving a key below 1 except by plain setting.
int64_t menuOrderKey(int64_t current, int64_t value, uint8_t op);

}  // namespace vx::commands
