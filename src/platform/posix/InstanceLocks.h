// Single-instance locks as lock files, and the request a later copy sends to the
// copy holding a lock so that it brings its window forward. Shared by both backends.
//
// A lock named N is the file <runtime dir>/<escaped N>.lock held with flock; the
// holder also listens on a unix socket <runtime dir>/vx-<hash of N>.sock. A later
// copy that fails to take the lock connects to that socket: each accepted
// connection becomes one activation request for the holder's event loop.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace vx::platform::posix {

class InstanceLockService {
 public:
  // directory: where lock files live; empty: $XDG_RUNTIME_DIR, else /tmp/vextal-<uid>.
  explicit InstanceLockService(std::string directory = {});
  ~InstanceLockService();
  InstanceLockService(const InstanceLockService&) = delete;
  InstanceLockService& operator=(const InstanceLockService&) = delete;

  std::unique_ptr<InstanceLock> tryLock(std::string_view name);
  bool activateOtherInstance(std::string_view name);
  // Accepts waiting activation requests of all held locks (never blocks); returns
  // how many arrived.
  int takeActivationRequests();

  const std::string& directory() const { return directory_; }

  // The file name (without directory) used for a lock name: characters outside
  // [A-Za-z0-9._-] become %XX; long names are shortened and carry a hash.
  static std::string lockFileName(std::string_view name);
  static std::string socketFileName(std::string_view name);

  // The listening sockets of the held locks (shared with the lock objects, which may
  // outlive the service).
  struct Listeners;

 private:
  std::string directory_;
  std::shared_ptr<Listeners> listeners_;
};

// $XDG_RUNTIME_DIR when set and absolute, else /tmp/vextal-<uid> (created 0700).
std::string defaultRuntimeDirectory();

}  // namespace vx::platform::posix
