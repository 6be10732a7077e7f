// Save files on disk: reading a whole file, and writing the waiting blocks into a
// file by building its complete next image and replacing the old file in one step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileReplacer.h"
#include "save/SaveContainer.h"
#include "save/SaveFailure.h"

namespace vx::save {

// What the creation message (102140) names: the command, the name as given, and the
// text of a standard file-error number (0 ... 36).
struct WriteNames {
  std::string commandName;
  std::string givenName;
  std::function<std::string(int error)> errorText;
};

// The file's bytes, or nullopt when there is no readable file at the path.
std::optional<std::vector<uint8_t>> readSaveFile(const std::filesystem::path& path);

// Writes every waiting block into the file (appending, rewriting or creating it; the
// caller makes the save folder first, see resources/SaveFolder.h). Any failure leaves the old file
// exactly as it was: 108030, 108040, the invalid block-number box, or 102140 when the new file
// cannot be made (full disk included).
SaveFailure writeSaveFile(platform::FileReplacer& files, const std::filesystem::path& path,
                          const WaitingBlocks& waiting, const WriteNames& names);

}  // namespace vx::save
