// The system services both backends answer the same way on a freedesktop system:
// folders, disk space, rights, associated programs, and the memory of the text last
// entered in the text dialog. Each backend adds its dialogs and text-entry box.
#pragma once

#include <string>

#include "platform/SystemServices.h"
#include "platform/posix/DesktopQueries.h"
#include "platform/posix/UserPaths.h"

namespace vx::platform::posix {

class DesktopServices : public SystemServices {
 public:
  std::string configDirectory() override {
    return configOverride_.empty() ? posix::configDirectory() : configOverride_;
  }
  std::optional<uint64_t> freeDiskBytes(const std::string& path) override {
    return posix::freeDiskBytes(path);
  }
  bool isAdministrator() override { return posix::isAdministrator(); }
  std::string associatedProgram(const std::string& file) override {
    return posix::associatedProgram(file);
  }
  const std::string& lastEnteredText() const override { return lastEntered_; }

  void overrideConfigDirectory(std::string directory) { configOverride_ = std::move(directory); }

 protected:
  void rememberEntered(const std::optional<std::string>& entered) {
    if (entered) lastEntered_ = *entered;
  }

 private:
  std::string configOverride_;
  std::string lastEntered_;
};

}  // namespace vx::platform::posix
