// The POSIX file replacer: write the temporary file, fsync it, rename it over the
// old one, fsync the folder so that the rename itself survives a power cut.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/FileReplacer.h"

namespace vx::platform {

namespace {

// Distinguishes temporary files of concurrent writers in one process.
std::atomic<uint64_t> temporaryCounter{0};

// Temporary files are named "<file>.tmp<process>-<counter>".
constexpr const char* kTemporaryMark = ".tmp";

// A writer killed half-way leaves its temporary file; the next write of the same file
// removes it (one game writes its save files from one thread, so no live writer's
// file is taken).
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      std::filesystem::remove(it->path(), ec);
  }
}

class PosixFileReplacer : public FileReplacer {
 public:
  explicit PosixFileReplacer(const WriteFaults& faults) : faults_(faults) {}

  int replace(const std::filesystem::path& path, std::span<const uint8_t> contents) override {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    removeStaleTemporaries(folder, path.filename().string() + kTemporaryMark);
    const std::string temporary = path.string() + kTemporaryMark + std::to_string(::getpid()) +
                                  "-" + std::to_string(temporaryCounter.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = writeAll(fd, contents);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = renameOver(temporary, path);
    if (error != 0) {
      ::unlink(temporary.c_str());
      return error;
    }
    // The new name is in place; make the folder entry durable too. A folder that
    // cannot be opened or synced (some file systems) does not undo the replacement.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
    return 0;
  }

  int createDirectory(const std::filesystem::path& path) override {
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return 0;
    return errno;
  }

 private:
  int writeAll(int fd, std::span<const uint8_t> contents) {
    size_t written = 0;
    while (written < contents.size()) {
      size_t chunk = contents.size() - written;
      if (faults_.maxBytesPerWrite != 0 && chunk > faults_.maxBytesPerWrite)
        chunk = faults_.maxBytesPerWrite;
      if (written >= faults_.noSpaceAfter) return ENOSPC;
      if (faults_.noSpaceAfter - written < chunk) chunk = faults_.noSpaceAfter - written;
      if (written >= faults_.shortWriteAfter) return EIO;  // a write that makes no progress
      if (faults_.shortWriteAfter - written < chunk) chunk = faults_.shortWriteAfter - written;
      const ssize_t n = ::write(fd, contents.data() + written, chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) return EIO;
      written += static_cast<size_t>(n);
    }
    return 0;
  }

  int renameOver(const std::string& temporary, const std::filesystem::path& path) {
    if (faults_.failRename) return EACCES;
    return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  }

  WriteFaults faults_;
};

}  // namespace

std::unique_ptr<FileReplacer> createFileReplacer(const WriteFaults& faults) {
  return std::make_unique<PosixFileReplacer>(faults);
}

}  // namespace vx::platform
