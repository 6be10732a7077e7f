#include "base/LocalTime.h"

#include <ctime>

namespace vx {

std::tm localCalendarTime(std::time_t seconds) {
  // The reentrant form: the frame thread, the debug log's writers and start-up may
  // ask at the same time, and the plain one shares one result buffer among them.
  std::tm fields{};
  if (!localtime_r(&seconds, &fields)) return std::tm{};
  return fields;
}

DateTimeFields localDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm fields{};
  const std::tm* local = localtime_r(&seconds, &fields);
  if (!local) return {};
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_wday,
          local->tm_hour,        local->tm_min,     local->tm_sec,  ms < 0 ? ms + 1000 : ms};
}

}  // namespace vx
