/*
 * Maps a script's CP932 file name onto a native path and decides which native paths the file
 * commands may touch. mayTouch builds a PathGuard over the game folder plus, when present, the
 * save folder and the game's configuration folder, while insideGameFolder checks the game folder
 * alone. services and settingsFile both go through the platform's desktop services, so without
 * them there is no configuration folder and no settings file.
 */
#include "system/commands/CommandPaths.h"

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "system/ScriptPaths.h"
#include "system/SettingsStoreFile.h"

namespace vx::system_commands {

namespace fs = std::filesystem;

fs::path diskPath(Engine& e, std::string_view cp932, bool lower) {
  // An empty name maps to an empty path, which callers read as a name that cannot be mapped.
  if (cp932.empty()) return {};
  return resources::toNativePath(e.resources, system::scriptPathText(cp932, lower));
}

bool mayTouch(Engine& e, const fs::path& native) {
  std::vector<fs::path> folders{e.process.gameDirectoryNative};
  if (!e.process.saveDirectory.empty())
    folders.push_back(resources::toNativePath(e.resources, e.process.saveDirectory));
  if (auto* desktop = services(e); desktop && !desktop->configDirectory().empty())
    folders.push_back(system::gameConfigFolder(desktop->configDirectory(), e.process.titleCode));
  // No game configuration opens the whole disk yet: the folders are the rule.
  system::PathGuard guard(std::move(folders), false);
  if (guard.allows(native)) return true;
  if (e.settings.game.debugMode)
    e.debugLog.write(devtools::DebugLog::kFileName, false,
                     "refused (outside the game's folders): " +
                         sjis::fromUtf8(native.string()).value_or(native.string()));
  return false;
}

bool insideGameFolder(Engine& e, const fs::path& native) {
  return system::PathGuard({e.process.gameDirectoryNative}, false).allows(native);
}

platform::SystemServices* services(Engine& e) {
  return platform::systemServices(e.platform);
}

fs::path settingsFile(Engine& e) {
  auto* desktop = services(e);
  const std::string config = desktop ? desktop->configDirectory() : std::string();
  if (config.empty()) return {};
  return system::settingsStorePath(config, e.process.titleCode);
}

}  // namespace vx::system_commands
