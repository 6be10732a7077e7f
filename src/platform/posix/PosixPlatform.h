// What both backends do the same way on a POSIX system: single-instance locks and
// the activation request, starting programs, and the user's folders. The SDL and
// headless backends derive from this and add windows, events, time and boxes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/InstanceLocks.h"
#include "platform/posix/MemoryStatus.h"
#include "platform/posix/ProcessLauncher.h"
#include "platform/posix/UserPaths.h"

namespace vx::platform::posix {

class PosixPlatform : public Platform {
 public:
  bool activateOtherInstance(std::string_view lockName) override {
    return locks_.activateOtherInstance(lockName);
  }
  std::unique_ptr<InstanceLock> tryLock(std::string_view name) override {
    return locks_.tryLock(name);
  }

  std::string executablePath() override { return posix::executablePath(); }
  std::string appDataDirectory() override { return posix::appDataDirectory(); }
  std::string documentsDirectory() override { return posix::documentsDirectory(); }

  bool spawn(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workingDirectory) override {
    return launcher_.spawn(program, arguments, workingDirectory);
  }
  std::unique_ptr<ChildProcess> startProcess(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& workingDirectory) override {
    return launcher_.start(program, arguments, workingDirectory);
  }
  bool openWithDesktop(const std::string& target) override {
    return launcher_.spawn("xdg-open", {target}, {});
  }
  MemoryStatus memoryStatus() override { return readMemoryStatus(); }

 protected:
  // Called from each backend's event poll: reaps finished programs and returns how
  // many activation requests later copies sent since the last call.
  int pollServices() {
    launcher_.reapFinished();
    return locks_.takeActivationRequests();
  }

 private:
  InstanceLockService locks_;
  ProcessLauncher launcher_;
};

}  // namespace vx::platform::posix
