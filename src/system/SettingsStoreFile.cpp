/*
 * Places each game's settings file in its own folder inside the configuration folder, then loads
 * and saves it. Loading treats a missing file as an empty store. It reads at most one byte more
 * than SettingsStore::kMaxFileBytes, so that parse can still recognise an oversized file. Saving
 * makes the folder first and then writes the serialised text through the replacer, and either
 * failure is reported under the file's path.
 */
#include "system/SettingsStoreFile.h"

#include <span>
#include <string>

#include "messages/MessageNumbers.h"
#include "resources/FileLayer.h"
#include "system/FileOperations.h"

namespace vx::system {

namespace fs = std::filesystem;

// For example, "My Game:2" becomes "My_Game_2". An empty name, "." or ".." becomes "untitled", so
// the folder is never the configuration folder itself or its parent.
fs::path gameConfigFolder(const fs::path& configDirectory, std::string_view titleCode) {
  std::string folder;
  for (char c : titleCode) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.';
    folder += plain ? c : '_';
  }
  if (folder.empty() || folder == "." || folder == "..") folder = "untitled";
  return configDirectory / folder;
}

fs::path settingsStorePath(const fs::path& configDirectory, std::string_view titleCode) {
  return gameConfigFolder(configDirectory, titleCode) / kSettingsStoreFileName;
}

Result<SettingsStore> loadSettingsStore(const fs::path& file) {
  std::error_code error;
  // Only a clean "does not exist" counts as missing; an error from exists goes on to the read,
  // which then fails.
  if (!fs::exists(file, error) && !error) return SettingsStore{};
  auto bytes = resources::readFilePrefix(file, SettingsStore::kMaxFileBytes + 1);
  if (!bytes) return Failure(msg::kCannotRead, {file.string()});
  return SettingsStore::parse(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string());
}

Status saveSettingsStore(const fs::path& file, const SettingsStore& store,
                         platform::FileReplacer& replacer) {
  if (!makeDirectories(file.parent_path(), replacer) ||
      !writeFile(file, store.serialise(), replacer))
    return Failure(msg::kCannotRead, {file.string()});
  return {};
}

}  // namespace vx::system
