// The machine's physical memory, as the system reports it.
#pragma once

#include "platform/Platform.h"

namespace vx::platform::posix {

// Total and available physical memory and the share in use; zeros when unknown.
MemoryStatus readMemoryStatus();

}  // namespace vx::platform::posix
