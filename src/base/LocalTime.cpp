#include "base/LocalTime.h"

#include <ctime>

namespace vx {

DateTimeFields localDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  // Only the main thread asks, so the library's shared result buffer is safe here.
  const std::tm* local = std::localtime(&seconds);
  if (!local) return {};
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_wday,
          local->tm_hour,        local->tm_min,     local->tm_sec,  ms < 0 ? ms + 1000 : ms};
}

}  // namespace vx
