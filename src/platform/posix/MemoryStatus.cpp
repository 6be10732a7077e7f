#include "platform/posix/MemoryStatus.h"

#include <sys/sysinfo.h>

namespace vx::platform::posix {

MemoryStatus readMemoryStatus() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0 || info.totalram == 0) return {};
  MemoryStatus status;
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalBytes = uint64_t(info.totalram) * unit;
  // Free memory alone undercounts what programs can get: the page cache and buffers
  // are given back on demand, as the system's own "available" figure counts them.
  status.availableBytes = (uint64_t(info.freeram) + uint64_t(info.bufferram)) * unit;
  if (status.availableBytes > status.totalBytes) status.availableBytes = status.totalBytes;
  status.loadPercent =
      uint32_t((status.totalBytes - status.availableBytes) * 100 / status.totalBytes);
  return status;
}

}  // namespace vx::platform::posix
