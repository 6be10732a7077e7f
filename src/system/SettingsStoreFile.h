// Where a game's settings store lives and how the file is read and replaced:
// "$XDG_CONFIG_HOME/<title code>/registry.ini" (the title code with every character
// other than letters, digits, "-", "_" and "." turned into "_").
#pragma once

#include <filesystem>
#include <string_view>

#include "messages/Failure.h"
#include "platform/FileReplacer.h"
#include "system/SettingsStore.h"

namespace vx::system {

inline constexpr std::string_view kSettingsStoreFileName = "registry.ini";

// The game's folder in the user's configuration folder.
std::filesystem::path gameConfigFolder(const std::filesystem::path& configDirectory,
                                       std::string_view titleCode);
std::filesystem::path settingsStorePath(const std::filesystem::path& configDirectory,
                                        std::string_view titleCode);

// A missing file is an empty store; an unreadable or damaged one is a failure.
Result<SettingsStore> loadSettingsStore(const std::filesystem::path& file);
// Replaces the file in one step (temporary file, sync, rename, folder sync), making
// the folder first. Failure 104010 naming the file when it cannot be written.
Status saveSettingsStore(const std::filesystem::path& file, const SettingsStore& store,
                         platform::FileReplacer& replacer);

}  // namespace vx::system
