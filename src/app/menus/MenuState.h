// What the engine keeps of menus between commands and frames: the three built menu
// tables, the full-screen menu bar's visibility and the notification-area icon.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/menus/MenuBuilder.h"

namespace vx::menus {

// The pop-up menu numbers of the frame's pop-up request.
inline constexpr uint8_t kScriptPopup = 1;
inline constexpr uint8_t kTrayPopup = 2;

struct TrayState {
  // The system's tip field holds 63 characters and a terminator; longer tips are cut.
  static constexpr size_t kTipBytes = 63;
  static constexpr int kIconSide = 16;

  bool shown = false;
  std::string tip;  // CP932, already cut
  // The icon made from a layer (B, G, R, A, 16 x 16); empty: the program's own icon.
  std::vector<uint8_t> layerIcon;
  // Set once the debug log has heard that no tray host took the icon.
  bool noHostNoted = false;
};

struct MenuState {
  MenuTables tables;
  // Which of the four windows has a menu bar attached.
  std::array<bool, 4> barAttached{};
  bool fullscreenBarShown = false;
  TrayState tray;
};

}  // namespace vx::menus
