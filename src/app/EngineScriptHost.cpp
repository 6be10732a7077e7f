/*
 * Answers the script machine's host queries by forwarding each one to the matching engine member,
 * so the machine reaches the windows, clocks, settings, trees and message reporter only through
 * this class. System variables are read and written by number and element. Unknown numbers read as
 * 0 or an empty string, and the write methods return false for numbers they do not accept. Dropped
 * file names are read here, bounded by both the script-visible count and the stored list.
 */
#include "app/EngineScriptHost.h"

#include <algorithm>

#include "app/Engine.h"
#include "app/HandlerTable.h"
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "resources/FileLayer.h"
#include "script/SystemVariableTable.h"
#include "script/commands/Commands.h"

namespace vx {

namespace sysvar = script::sysvar;

// Binds the engine as the handlers' context together with the handler table, the fallback for
// unknown commands and the prologue run before handlers.
script::CommandDispatch EngineScriptHost::dispatch() {
  return {&engine_, commandHandlers(), script::commands::unknownCommand,
          script::commands::pauseAwarePrologue};
}

MessageSink& EngineScriptHost::messages() {
  return engine_.messages;
}
bool EngineScriptHost::loadMessageCatalogue(std::span<const uint8_t> bytes) {
  return engine_.messages.catalogue().load(bytes);
}
resources::ResourceStore& EngineScriptHost::resources() {
  return engine_.resources;
}
ProcessState& EngineScriptHost::process() {
  return engine_.process;
}
uint32_t EngineScriptHost::ticks() {
  return engine_.platform.ticks();
}
bool EngineScriptHost::paused() {
  // The scripts count as paused whenever the play clocks hold them.
  return engine_.playClocks.holdsScripts();
}
int64_t EngineScriptHost::screenWidth() {
  return engine_.windows.main().logicalWidth;
}
int64_t EngineScriptHost::screenHeight() {
  return engine_.windows.main().logicalHeight;
}

script::ScriptHost::DisplayPointer EngineScriptHost::displayPointer() {
  DisplayPointer p;
  const GameWindow& main = engine_.windows.main();
  // With no main window handle the default-constructed pointer is returned.
  if (!main.handle) return p;
  // The window's client position plus the pointer in client coordinates, which the
  // platform reads at the moment of the call.
  const platform::Rect display = main.handle->displayBounds();
  int windowX = 0, windowY = 0, x = 0, y = 0;
  main.handle->position(windowX, windowY);
  main.handle->mousePosition(x, y);
  // Widened to 64 bits before adding. Example: window at x 2020 on a display starting at x 1920,
  // pointer at client x 10, gives 2020 + 10 - 1920 = 110.
  p.x = int64_t{windowX} + x - display.x;
  p.y = int64_t{windowY} + y - display.y;
  p.width = display.width;
  p.height = display.height;
  return p;
}

bool EngineScriptHost::confirmDebugStop() {
  auto answer = engine_.platform.showMessageBox(
      "[デバッグ機能]",
      "マウスによる画面四隅への移動を検出しました。\n\n強制的に終了します。よろしいですか？",
      platform::BoxButtons::YesNo, platform::BoxIcon::Information);
  // Any answer other than Yes, such as No, refuses the stop.
  return answer == platform::BoxAnswer::Yes;
}

int64_t EngineScriptHost::readSystemInteger(int64_t n, int64_t e) {
  const WindowScriptEvents& events = engine_.windows.events;
  switch (n) {
    case sysvar::TIMER:
      // Element 0 is the raw platform ticks, elements 1 to 4 read play clocks 0 to 3, and any
      // other element reads 0.
      if (e == 0) return engine_.platform.ticks();
      return e >= 1 && e <= 4 ? int64_t{engine_.playClocks.readClock(static_cast<int>(e - 1))} : 0;
    case sysvar::MEMORY_TOTAL:
      return static_cast<int64_t>(engine_.platform.memoryStatus().totalBytes);
    case sysvar::MEMORY_LOAD:
      return engine_.platform.memoryStatus().loadPercent;
    case sysvar::MEMORY_FREE:
      return static_cast<int64_t>(engine_.platform.memoryStatus().availableBytes);
    case sysvar::FILE_LIST_COUNT:
      return events.fileListCount;
    case sysvar::FRAME_COUNT:
      return static_cast<int64_t>(engine_.frame.frameCounter);
    case sysvar::PLAY_TIME:
      // The same clock that TIMER element 1 reads.
      return engine_.playClocks.readClock(0);
    case sysvar::SAVE_LOCATION:
      return engine_.settings.saveLocation;
    case sysvar::MAXIMISE_REQUEST:
      return events.maximiseRequest;
    case sysvar::MINIMISE_REQUEST:
      return events.minimiseRequest;
    case sysvar::CLOSE_REQUEST:
      return events.closeRequest;
    case sysvar::CAPTION_DOUBLE_CLICK:
      return events.captionDoubleClick;
    case sysvar::SETTINGS_VALUE:
      return engine_.settings.machine.scriptValue;
    case sysvar::MENU_COMMAND:
      return events.lastMenuCommand;
    default:
      return 0;
  }
}

std::string EngineScriptHost::readSystemString(int64_t n, int64_t e) {
  switch (n) {
    case sysvar::FILE_LIST: {
      const WindowScriptEvents& events = engine_.windows.events;
      // The index must be below both the script-visible count and the stored list size. Example:
      // count 3 and index 5 reports {5, 2} and yields an empty string.
      if (e < 0 || e >= events.fileListCount ||
          static_cast<uint64_t>(e) >= events.fileList.size()) {
        engine_.messages.reportScript(msg::kIndexOutOfRange, true, {e, events.fileListCount - 1});
        return {};
      }
      return events.fileList[e];
    }
    case sysvar::APPDATA_DIR:
      // Both platform directories are converted to the scripts' form of a directory before they
      // are returned.
      return resources::systemFormOfDirectory(engine_.platform.appDataDirectory());
    case sysvar::DOCUMENTS_DIR:
      return resources::systemFormOfDirectory(engine_.platform.documentsDirectory());
    case sysvar::LAYER_DIR:
      return engine_.trees.layers.currentDirectory;
    case sysvar::SOUND_DIR:
      return engine_.trees.sounds.currentDirectory;
    case sysvar::MENU_DIR:
      return engine_.trees.menus.currentDirectory;
    default:
      return {};
  }
}

// The element is ignored by every writable integer variable.
bool EngineScriptHost::writeSystemInteger(int64_t n, int64_t, int64_t value) {
  WindowScriptEvents& events = engine_.windows.events;
  switch (n) {
    // Example: writing 10 while 4 names are stored leaves the count at 4, and writing -1 sets it
    // to 0.
    case sysvar::FILE_LIST_COUNT: {
      // Never expose names beyond the stored list.
      events.fileListCount =
          std::clamp<int64_t>(value, 0, static_cast<int64_t>(events.fileList.size()));
      return true;
    }
    case sysvar::MAXIMISE_REQUEST:
      // The request values are narrowed to int when stored.
      events.maximiseRequest = static_cast<int>(value);
      return true;
    case sysvar::MINIMISE_REQUEST:
      events.minimiseRequest = static_cast<int>(value);
      return true;
    case sysvar::CLOSE_REQUEST:
      events.closeRequest = static_cast<int>(value);
      return true;
    case sysvar::CAPTION_DOUBLE_CLICK:
      events.captionDoubleClick = static_cast<int>(value);
      return true;
    case sysvar::MENU_COMMAND:
      events.lastMenuCommand = value;
      return true;
    default:
      return false;
  }
}

// Only the layer and menu directories are writable here; the sound directory can be read but
// writing it returns false.
bool EngineScriptHost::writeSystemString(int64_t n, int64_t, std::string_view value) {
  switch (n) {
    case sysvar::LAYER_DIR:
      engine_.trees.layers.currentDirectory = std::string(value);
      return true;
    case sysvar::MENU_DIR:
      engine_.trees.menus.currentDirectory = std::string(value);
      return true;
    default:
      return false;
  }
}

}  // namespace vx
