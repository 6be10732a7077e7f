#include "platform/posix/InstanceLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Hash.h"

namespace vx::platform::posix {
namespace {

// Lock names are paths of any length; file names stay below the usual 255 bytes.
constexpr size_t kMaxEscapedLength = 160;

std::string hashText(std::string_view name) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%08x%08x", vx::murmurHash2(name, 0x5678u),
                vx::murmurHash2(name, 0x1234u));
  return buffer;
}

bool isSafeFileChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// A private directory of ours: exists (created 0700 when missing), is a real
// directory (not a symbolic link) and belongs to this user.
bool ensurePrivateDirectory(const std::string& path) {
  if (path.empty()) return false;
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool fillSocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

struct InstanceLockService::Listeners {
  std::vector<int> sockets;
  void remove(int fd) {
    sockets.erase(std::remove(sockets.begin(), sockets.end(), fd), sockets.end());
  }
};

namespace {

class FileInstanceLock final : public InstanceLock {
 public:
  FileInstanceLock(int lockFd, std::shared_ptr<InstanceLockService::Listeners> listeners)
      : lockFd_(lockFd), listeners_(std::move(listeners)) {}
  ~FileInstanceLock() override {
    if (listenFd_ >= 0) {
      listeners_->remove(listenFd_);
      ::close(listenFd_);
      // Unlinked while the lock is still held, so it never removes a newer holder's socket.
      ::unlink(socketPath_.c_str());
    }
    // The lock file itself stays: removing it would let a copy that opened the old
    // file and a copy that creates a new one both believe they hold the lock.
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
  }

  void listen(const std::string& socketPath) {
    sockaddr_un address;
    if (!fillSocketAddress(socketPath, address)) return;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    ::unlink(socketPath.c_str());  // left behind by a copy that crashed; we own the lock now
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
      ::close(fd);
      return;
    }
    listenFd_ = fd;
    socketPath_ = socketPath;
    listeners_->sockets.push_back(fd);
  }

 private:
  int lockFd_;
  int listenFd_ = -1;
  std::string socketPath_;
  std::shared_ptr<InstanceLockService::Listeners> listeners_;
};

}  // namespace

std::string defaultRuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/tmp/vextal-" + std::to_string(::getuid());
}

InstanceLockService::InstanceLockService(std::string directory)
    : directory_(directory.empty() ? defaultRuntimeDirectory() : std::move(directory)),
      listeners_(std::make_shared<Listeners>()) {}

InstanceLockService::~InstanceLockService() = default;

std::string InstanceLockService::lockFileName(std::string_view name) {
  std::string escaped = "vx-";
  for (char c : name) {
    if (isSafeFileChar(c)) {
      escaped += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      escaped += hex;
    }
  }
  if (escaped.size() > kMaxEscapedLength) {
    // Keep the readable tail (the most specific part of a path) plus a hash of the whole.
    escaped = "vx-" + hashText(name) + "-" + escaped.substr(escaped.size() - 100);
  }
  return escaped + ".lock";
}

std::string InstanceLockService::socketFileName(std::string_view name) {
  // Unix socket paths are limited to about 100 bytes, hence only a hash.
  return "vx-" + hashText(name) + ".sock";
}

std::unique_ptr<InstanceLock> InstanceLockService::tryLock(std::string_view name) {
  if (!ensurePrivateDirectory(directory_)) return nullptr;
  std::string path = directory_ + "/" + lockFileName(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  auto lock = std::make_unique<FileInstanceLock>(fd, listeners_);
  lock->listen(directory_ + "/" + socketFileName(name));
  return lock;
}

bool InstanceLockService::activateOtherInstance(std::string_view name) {
  sockaddr_un address;
  if (!fillSocketAddress(directory_ + "/" + socketFileName(name), address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (sent) {
    // The connection itself is the request; the byte only documents it.
    const char request = 'A';
    sent = ::send(fd, &request, 1, MSG_NOSIGNAL) == 1;
  }
  ::close(fd);
  return sent;
}

int InstanceLockService::takeActivationRequests() {
  int count = 0;
  for (int listenFd : listeners_->sockets) {
    for (int guard = 0; guard < 64; ++guard) {
      int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) break;
      ::close(connection);
      ++count;
    }
  }
  return count;
}

}  // namespace vx::platform::posix
