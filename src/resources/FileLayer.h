// The file layer: maps the engine's path texts (CP932, "\" separators, any letter case,
// relative to the current directory or absolute in the system form) onto real,
// case-sensitive paths on the disk. Every file operation of the engine goes through
// DiskPathMap::toNative so that games made on a case-insensitive system run unchanged.
//
// Thread safety: toNative may be called from the main and the sound thread; the
// per-directory cache is guarded by a mutex. Directory listings are cached and
// refreshed when the directory's modification time changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {
struct ProcessState;
}

namespace vx::resources {

class DiskPathMap {
 public:
  // Maps a path text onto the disk. Relative texts are taken relative to
  // `currentDirectory` (system form, e.g. the game directory); a text starting with the
  // game directory (any case) continues from gameDirectoryNative; other absolute texts
  // start at the file-system root (a drive prefix "x:" is dropped). Each existing
  // component is matched without regard to ASCII case; components that do not exist
  // are kept as given (so new files can be created). Returns nullopt only when the
  // text cannot be converted from CP932.
  std::optional<std::filesystem::path> toNative(const ProcessState& process,
                                                std::string_view systemPath,
                                                std::string_view currentDirectory = {});

  // Matches one component inside an existing native directory (exact spelling first).
  std::optional<std::string> findComponent(const std::filesystem::path& directory,
                                           const std::string& utf8Name);

  void clear();

 private:
  std::optional<std::filesystem::path> resolveFrom(std::filesystem::path base,
                                                   std::string_view rest);
  struct Listing {
    bool valid = false;
    std::filesystem::file_time_type stamp;                      // the directory's modification time
    std::filesystem::file_time_type listedAt;                   // when it was listed
    std::unordered_map<std::string, std::string> byFoldedName;  // ASCII-lowered -> real
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Listing> cache_;
};

// The system form of a native directory: ASCII letters lowered, "\" separators, a
// trailing "\", CP932 (for GameDirectory and the other directory texts).
std::string systemFormOfDirectory(const std::filesystem::path& native);

// Random-access reading of one file with every range checked against its size.
class FileReader {
 public:
  bool open(const std::filesystem::path& path);
  bool isOpen() const { return open_; }
  uint64_t size() const { return size_; }
  // False (and nothing read) when the range does not lie inside the file.
  bool readAt(uint64_t offset, void* out, size_t count);
  bool readAt(uint64_t offset, std::vector<uint8_t>& out, size_t count);

 private:
  std::FILE* file_ = nullptr;
  bool open_ = false;
  uint64_t size_ = 0;

 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();
};

// Reads up to maxBytes from the start of a file (for the fixed-size settings files);
// nullopt when it cannot be opened or is a directory.
std::optional<std::vector<uint8_t>> readFilePrefix(const std::filesystem::path& path,
                                                   size_t maxBytes);

}  // namespace vx::resources
