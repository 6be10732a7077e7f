// The disk side of the file commands: folders made, files copied, written and deleted.
// Written files replace the old ones in one step (FileReplacer), so a crash or a full
// disk never leaves half a file under the name. Failures are answered with false and
// are not reported: the commands go on, as their description wants.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/FileReplacer.h"

namespace vx::system {

// Creates the folder and every missing folder above it.
bool makeDirectories(const std::filesystem::path& folder, platform::FileReplacer& replacer);
// Copies a regular file over `to` (replacing it whole).
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              platform::FileReplacer& replacer);
// Makes `bytes` the file at `to`.
bool writeFile(const std::filesystem::path& to, std::string_view bytes,
               platform::FileReplacer& replacer);
// Deletes a file (never a folder).
bool deleteFile(const std::filesystem::path& file);
// Removes a folder only when it is empty.
bool removeEmptyDirectory(const std::filesystem::path& folder);

}  // namespace vx::system
