// The combined index of every pack archive of a game: discovery of the archives in
// the game directory and its "pac" folders (or the one embedded in a packaged
// executable), registration with its limits, the index build with the duplicate and
// update rules, and the name lookup by hash.
//
// Built once at start-up on the main thread and read-only afterwards, so lookups from
// the main and the sound thread need no lock. Archives are opened per request.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {
struct ProcessState;
}

namespace vx::resources {

class ResourceStore;

struct PackArchive {
  std::string path;              // CP932, ASCII lowered, as found ("pac\data.vpf")
  std::filesystem::path native;  // the real file
  uint64_t base = 0;             // where the archive starts inside that file
};

struct PackEntryRef {
  uint32_t hash = 0;
  uint8_t archive = 0;
  bool disabled = false;            // replaced by an update archive
  uint64_t lengthBytePosition = 0;  // relative to the archive base
};

class PackIndex {
 public:
  static constexpr size_t kMaxFolders = 1000;
  static constexpr int kMaxDepth = 32;

  // Discovery, registration and the index build (OpenPackArchives). Returns 0, or -1
  // after a message.
  int openArchives(ResourceStore& store);
  // Registers one archive (RegisterPack): 0 (registered, or not an archive: wrong
  // magic), -1 or -2 after a fatal message.
  int registerPack(ResourceStore& store, PackArchive archive);
  // Builds the combined index from the registered archives; 0 or -1 after a message.
  int buildIndex(ResourceStore& store);

  const std::vector<PackArchive>& archives() const { return archives_; }
  const std::vector<PackEntryRef>& entries() const { return entries_; }
  uint64_t totalEntries() const { return total_; }
  const std::array<std::optional<PackArchive>, 10>& updateSlots() const { return updates_; }

  // The entries whose hash equals `hash` (index order), disabled ones left out by the
  // caller.
  std::span<const PackEntryRef> candidates(uint32_t hash) const;

  // The user-visible archive text used in messages.
  std::string messagePath(const ProcessState& process, const PackArchive& archive) const;

 private:
  int scanFolders(ResourceStore& store, const std::filesystem::path& top);

  std::vector<PackArchive> archives_;
  std::array<std::optional<PackArchive>, 10> updates_;
  std::vector<PackEntryRef> entries_;
  uint64_t total_ = 0;
};

// "update1" ... "update9" as an archive's file name without folder and extension.
int updateSlotOf(std::string_view path);

}  // namespace vx::resources
