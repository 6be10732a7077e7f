#include "save/SaveFiles.h"

#include <functional>
#include <limits>
#include <system_error>

#include "resources/FileLayer.h"

namespace vx::save {

namespace {

// The standard file-error numbers run from 0 to 36; others are shown as an I/O error.
constexpr int kLastStandardError = 36;
constexpr int kInputOutputError = 5;

}  // namespace

std::optional<std::vector<uint8_t>> readSaveFile(const std::filesystem::path& path) {
  return resources::readFilePrefix(path, std::numeric_limits<size_t>::max());
}

SaveFailure writeSaveFile(platform::FileReplacer& files, const std::filesystem::path& path,
                          const WaitingBlocks& waiting, const WriteNames& names) {
  std::vector<uint8_t> image;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists) {
    auto old = readSaveFile(path);
    if (!old) old.emplace();  // a file that cannot be read is no save file
    if (SaveFailure f = updatedContainer(*old, waiting, image)) return f;
  } else {
    image = newContainer(waiting);
  }
  int error = files.replace(path, image);
  if (error != 0) {
    if (error < 0 || error > kLastStandardError) error = kInputOutputError;
    return SaveFailure::message(messages::kCannotCreate,
                                {names.commandName, names.givenName, static_cast<int64_t>(error),
                                 names.errorText ? names.errorText(error) : std::string()});
  }
  return {};
}

}  // namespace vx::save
