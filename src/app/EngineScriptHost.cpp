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
  if (!main.handle) return p;
  // The window's client position plus the pointer in client coordinates, which the
  // platform reads at the moment of the call.
  const platform::Rect display = main.handle->displayBounds();
  int windowX = 0, windowY = 0, x = 0, y = 0;
  main.handle->position(windowX, windowY);
  main.handle->mousePosition(x, y);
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
  return answer == platform::BoxAnswer::Yes;
}

bool EngineScriptHost::readSystemInteger(int64_t n, int64_t e, int64_t& value) {
  const WindowScriptEvents& events = engine_.windows.events;
  switch (n) {
    case sysvar::TIMER:
      if (e == 0)
        value = engine_.platform.ticks();
      else
        value =
            e >= 1 && e <= 4 ? int64_t{engine_.playClocks.readClock(static_cast<int>(e - 1))} : 0;
      return true;
    case sysvar::MEMORY_TOTAL:
      value = static_cast<int64_t>(engine_.platform.memoryStatus().totalBytes);
      return true;
    case sysvar::MEMORY_LOAD:
      value = engine_.platform.memoryStatus().loadPercent;
      return true;
    case sysvar::MEMORY_FREE:
      value = static_cast<int64_t>(engine_.platform.memoryStatus().availableBytes);
      return true;
    case sysvar::FILE_LIST_COUNT:
      value = events.fileListCount;
      return true;
    case sysvar::FRAME_COUNT:
      value = static_cast<int64_t>(engine_.frame.frameCounter);
      return true;
    case sysvar::PLAY_TIME:
      value = engine_.playClocks.readClock(0);
      return true;
    case sysvar::SAVE_LOCATION:
      value = engine_.settings.saveLocation;
      return true;
    case sysvar::MAXIMISE_REQUEST:
      value = events.maximiseRequest;
      return true;
    case sysvar::MINIMISE_REQUEST:
      value = events.minimiseRequest;
      return true;
    case sysvar::CLOSE_REQUEST:
      value = events.closeRequest;
      return true;
    case sysvar::CAPTION_DOUBLE_CLICK:
      value = events.captionDoubleClick;
      return true;
    case sysvar::SETTINGS_VALUE:
      value = engine_.settings.machine.scriptValue;
      return true;
    case sysvar::MENU_COMMAND:
      value = events.lastMenuCommand;
      return true;
    default:
      return false;
  }
}

bool EngineScriptHost::readSystemString(int64_t n, int64_t e, std::string& value) {
  switch (n) {
    case sysvar::FILE_LIST: {
      const WindowScriptEvents& events = engine_.windows.events;
      if (e < 0 || e >= events.fileListCount || static_cast<uint64_t>(e) >= events.fileList.size())
        engine_.messages.reportScript(msg::kIndexOutOfRange, true, {e, events.fileListCount - 1});
      else
        value = events.fileList[e];
      return true;
    }
    case sysvar::APPDATA_DIR:
      value = resources::systemFormOfDirectory(engine_.platform.appDataDirectory());
      return true;
    case sysvar::DOCUMENTS_DIR:
      value = resources::systemFormOfDirectory(engine_.platform.documentsDirectory());
      return true;
    case sysvar::LAYER_DIR:
      value = engine_.trees.layers.currentDirectory;
      return true;
    case sysvar::SOUND_DIR:
      value = engine_.trees.sounds.currentDirectory;
      return true;
    case sysvar::MENU_DIR:
      value = engine_.trees.menus.currentDirectory;
      return true;
    default:
      return false;
  }
}

bool EngineScriptHost::writeSystemInteger(int64_t n, int64_t, int64_t value) {
  WindowScriptEvents& events = engine_.windows.events;
  switch (n) {
    case sysvar::FILE_LIST_COUNT: {
      // Never expose names beyond the stored list.
      events.fileListCount =
          std::clamp<int64_t>(value, 0, static_cast<int64_t>(events.fileList.size()));
      return true;
    }
    case sysvar::MAXIMISE_REQUEST:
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
      events.lastMenuCommand = static_cast<int>(value);
      return true;
    default:
      return false;
  }
}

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
