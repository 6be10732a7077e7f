// TRAY_ICON: shows, changes or removes the program's notification-area icon with its
// tip, its picture (a 16 x 16 layer or the program's own icon) and its menu.
#include <cstring>

#include "app/Engine.h"
#include "app/commands/MenuCommands.h"
#include "app/menus/MenuRuntime.h"
#include "base/ShiftJis.h"
#include "platform/TrayIcon.h"
#include "script/CommandTable.h"

namespace vx::commands {

namespace {

// TRAY_ICON's parameter indices, resolved once at compile time from the command table.
constexpr auto kTrayIcon = script::command("TRAY_ICON");
constexpr int kShow = kTrayIcon.param("show"), kTip = kTrayIcon.param("tip"),
              kLayer = kTrayIcon.param("layer"), kMenuSet = kTrayIcon.param("menu");

// Shown when the layer is not the icon's size; wrongSizeText puts the real side length in place of
// "%dx%d".
constexpr const char* kWrongSizeUtf8 = "ICON ERR.\r\nレイヤサイズが %dx%d ではありません。";

// The tip as the system's 64-byte field keeps it: 63 bytes, here without cutting a
// double-byte character in two.
std::string cutTip(std::string_view cp932) {
  // Steps one whole character at a time and stops before the first one that would end past
  // kTipBytes, so a double-byte character that would straddle the limit is dropped entirely.
  size_t end = 0;
  while (end < cp932.size()) {
    const size_t next = end + sjis::charLength(cp932, end);
    if (next > menus::TrayState::kTipBytes) break;
    end = next;
  }
  return std::string(cp932.substr(0, end));
}

std::string wrongSizeText() {
  constexpr int kSide = menus::TrayState::kIconSide;
  std::string utf8 = kWrongSizeUtf8;
  const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
  // The text is converted to Shift JIS for the message box, and falls back to the UTF-8 text when
  // conversion fails.
  utf8.replace(utf8.find("%dx%d"), 5, size);
  return sjis::fromUtf8(utf8).value_or(utf8);
}

// Step 3.3: the layer's pixels become the icon when the layer is 16 x 16.
void takeLayerIcon(Engine& e, const ObjectNode* layerNode) {
  menus::TrayState& tray = e.menus.tray;
  const Layer* layer = layerOf(layerNode);
  const LayerSurface* surface = layer ? layer->display() : nullptr;
  constexpr int kSide = menus::TrayState::kIconSide;
  // Both the layer's size and its displayed surface must match the icon side; otherwise layerIcon
  // stays empty and the request carries no picture.
  if (!surface || layer->width != kSide || layer->height != kSide || surface->width() != kSide ||
      surface->height() != kSide) {
    e.messages.showBox("", wrongSizeText());
    return;
  }
  // The pixels are copied one row at a time through row(), since the surface's rows need not be
  // packed back to back.
  tray.layerIcon.resize(size_t(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    std::memcpy(tray.layerIcon.data() + size_t(y) * kSide * 4, surface->row(y), size_t(kSide) * 4);
}

void showIcon(Engine& e, const ObjectNode* layerNode) {
  menus::TrayState& tray = e.menus.tray;
  // Clearing first stops a previous layer's picture from surviving a show without a layer, or a
  // failed size check.
  tray.layerIcon.clear();
  if (layerNode) takeLayerIcon(e, layerNode);
  platform::TrayIconRequest request;
  request.tip = sjis::toUtf8Lossy(tray.tip);
  if (!tray.layerIcon.empty()) {
    constexpr int kSide = menus::TrayState::kIconSide;
    request.icon = platform::PictureView{tray.layerIcon.data(), kSide, kSide, kSide * 4};
  }
  platform::TrayIcon* icon = e.platform.trayIcon();
  // The second argument tells the platform whether this is the first show; a missing tray object
  // counts as not taken.
  const bool taken = icon && icon->show(request, !tray.shown);
  // shown is set even when no host took the icon, so a later show is treated as an update.
  tray.shown = true;
  // noHostNoted limits the debug-log note to once per run.
  if (!taken && !tray.noHostNoted) {
    // Not an error: many desktops have no tray, and the game runs the same without.
    tray.noHostNoted = true;
    e.debugLog.write(devtools::DebugLog::kFileName, false,
                     "TRAY_ICON: no notification-area host on this desktop; the icon is not shown");
  }
}

}  // namespace

int8_t trayIcon(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kTrayIcon.slot) != 0) return -1;
  const ObjectNode* layerNode = nullptr;
  if (a.has(kLayer)) {
    ResolvedPath path = e.trees.layers.resolve(a.text(kLayer));
    if (path.kind < 0) {
      reportFailure(e.messages, path.failure, true);
      return -1;
    }
    layerNode = path.path.empty() ? nullptr : e.trees.layers.find(path.path, 0);
    // A layer that is named but does not exist ends the command successfully, skipping the tip,
    // show and menu steps.
    if (!layerNode) return 0;
  }
  // The tip is stored before showing so that a show in the same command already uses it.
  if (a.has(kTip)) e.menus.tray.tip = cutTip(a.text(kTip));
  if (a.has(kShow)) {
    // Any value other than 1 removes the icon.
    if (a.value(kShow) != 1)
      menus::removeTrayIcon(e);
    else
      showIcon(e, layerNode);
  }
  if (a.has(kMenuSet)) {
    ResolvedPath path = e.trees.menus.resolve(a.text(kMenuSet));
    if (path.kind < 0) {
      reportFailure(e.messages, path.failure, true);
      return -1;
    }
    const ObjectNode* set = path.path.empty() ? nullptr : e.trees.menus.find(path.path, 1);
    if (set) {
      menus::buildPopupMenu(e.menus.tables, menus::MenuTableId::Tray, *set);
      // The tray table is rebuilt even when the platform has no tray icon object, so a table is
      // ready if one appears.
      if (platform::TrayIcon* icon = e.platform.trayIcon())
        icon->setMenu(e.menus.tables[menus::MenuTableId::Tray]);
    }
  }
  return 0;
}

}  // namespace vx::commands
