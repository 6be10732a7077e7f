/*
 * Reaches optional service interfaces of a Platform by dynamic_cast; a platform without them
 * yields null or is left unchanged.
 */
#include "platform/posix/DesktopServices.h"

namespace vx::platform {

SystemServices* systemServices(Platform& platform) {
  return dynamic_cast<SystemServices*>(&platform);
}

void setHeadlessConfigDirectory(Platform& platform, std::string directory) {
  if (auto* services = dynamic_cast<posix::DesktopServices*>(&platform))
    services->overrideConfigDirectory(std::move(directory));
}

}  // namespace vx::platform
