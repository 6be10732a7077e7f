// Replacing a file as one step: the complete new contents go to a temporary file in
// the same folder, reach the disk, and only then take the old file's name. A crash, a
// full disk or a failed call at any point leaves either the old file or the new one
// under the name, never a mixture (what saved games rely on).
//
// Contract: callers on any thread; one call touches only its own temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>

namespace vx::platform {

// Faults a test can inject into the writer's system calls. The defaults inject none.
struct WriteFaults {
  // Every write call takes at most this many bytes (0: no cut); the writer must go on
  // until everything is written, as with any partial write.
  size_t maxBytesPerWrite = 0;
  // The device accepts nothing more once this many bytes were written: the next write
  // call returns 0 bytes (a short write that makes no progress).
  size_t shortWriteAfter = std::numeric_limits<size_t>::max();
  // Writing fails with "no space left on the device" once this many bytes were written.
  size_t noSpaceAfter = std::numeric_limits<size_t>::max();
  // The rename over the old file fails (as on a read-only or foreign folder).
  bool failRename = false;
};

class FileReplacer {
 public:
  virtual ~FileReplacer() = default;
  // Makes `contents` the file at `path`. Returns 0, or the system's error number of
  // the step that failed; then the file at `path` is what it was before the call and
  // no temporary file remains.
  virtual int replace(const std::filesystem::path& path, std::span<const uint8_t> contents) = 0;
  // Creates one folder level (an existing folder is success). Returns 0 or an error number.
  virtual int createDirectory(const std::filesystem::path& path) = 0;
};

std::unique_ptr<FileReplacer> createFileReplacer(const WriteFaults& faults = {});

}  // namespace vx::platform
