// Writing pack archives (the author's side): vxtool pack, vxtool compile -o NAME.vpf
// and the tests all build archives through writePackArchive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vx::resources {

struct PackSourceEntry {
  std::string name;  // CP932 data name; "/" and upper-case ASCII are normalised
  std::vector<uint8_t> bytes;
  std::optional<uint8_t> kind;  // default: from the name's extension
};

struct PackWriteOptions {
  bool compress = true;  // zlib where it makes the entry smaller
  int zlibLevel = 6;
  bool repairRecords = true;
  uint32_t version = 234;  // tests write other versions to check refusals
};

// The data name the player asks for: ASCII letters lowered, "\" separators.
std::string packEntryName(std::string_view name);

// Builds the archive image. Returns nullopt with `error` set for a name longer than
// 255 bytes, an empty name, a duplicate name or more than 200 000 entries.
std::optional<std::vector<uint8_t>> writePackArchive(std::span<const PackSourceEntry> entries,
                                                     const PackWriteOptions& options,
                                                     std::string* error = nullptr);
bool writePackArchiveFile(const std::filesystem::path& path,
                          std::span<const PackSourceEntry> entries, const PackWriteOptions& options,
                          std::string* error = nullptr);

}  // namespace vx::resources
