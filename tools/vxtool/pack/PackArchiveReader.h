// Reading whole pack archives on the author's side (list, unpack): the index with the
// decoded names, and each entry's bytes checked, repaired and inflated. The player
// reads single entries through the resource store instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "resources/PackFormat.h"

namespace vx::tool {

struct ArchiveListing {
  uint32_t version = 0;
  std::vector<resources::pack::IndexRecord> records;
};

// nullopt with `error` set when the file is not a readable archive.
std::optional<ArchiveListing> readArchiveListing(const std::filesystem::path& path,
                                                 std::string& error);
// The unpacked bytes of one record; nullopt with `error` set when damaged beyond repair.
std::optional<std::vector<uint8_t>> readArchiveEntry(const std::filesystem::path& path,
                                                     const resources::pack::IndexRecord& record,
                                                     std::string& error);

}  // namespace vx::tool
