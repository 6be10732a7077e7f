// POSIX shared memory (shm_open + mmap) behind platform/SharedMemory.h.
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>

namespace vx::platform {

namespace {

// shm_open wants one leading "/" and no other.
std::string systemName(const std::string& name) {
  std::string out = "/";
  for (char c : name) out += c == '/' ? '_' : c;
  return out;
}

}  // namespace

std::unique_ptr<SharedMemory> SharedMemory::create(const std::string& name, size_t size) {
  if (size == 0) return nullptr;
  const std::string path = systemName(name);
  int fd = ::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ::close(fd);
    ::shm_unlink(path.c_str());
    return nullptr;
  }
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (at == MAP_FAILED) {
    ::shm_unlink(path.c_str());
    return nullptr;
  }
  // A fresh object reads as zeros already; said here because the exchange relies on it.
  std::memset(at, 0, size);
  return std::unique_ptr<SharedMemory>(
      new SharedMemory(path, static_cast<uint8_t*>(at), size, true));
}

std::unique_ptr<SharedMemory> SharedMemory::open(const std::string& name, size_t size) {
  if (size == 0) return nullptr;
  const std::string path = systemName(name);
  int fd = ::shm_open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < 0 || static_cast<size_t>(info.st_size) < size) {
    ::close(fd);
    return nullptr;
  }
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (at == MAP_FAILED) return nullptr;
  return std::unique_ptr<SharedMemory>(
      new SharedMemory(path, static_cast<uint8_t*>(at), size, false));
}

SharedMemory::~SharedMemory() {
  ::munmap(data_, size_);
  if (owner_) ::shm_unlink(name_.c_str());
}

std::string uniqueSharedMemoryName(std::string_view base) {
  // The random part keeps two exchanges of one process apart without a counter that
  // every caller would have to share.
  std::random_device entropy;
  return std::string(base) + "." + std::to_string(::getpid()) + "." + std::to_string(entropy()) +
         std::to_string(entropy());
}

}  // namespace vx::platform
