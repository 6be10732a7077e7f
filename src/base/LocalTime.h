// The local calendar date and time as scripts see it: year, month, day, day of the
// week (0 = Sunday), hour, minute, second and millisecond.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace vx {

using DateTimeFields = std::array<int64_t, 8>;

// The fields of `when` in the local time zone; all 0 when the time cannot be converted.
DateTimeFields localDateTime(std::chrono::system_clock::time_point when);

// The calendar fields of `seconds` in the local time zone (all 0 when it cannot be
// converted). Safe on any thread, unlike std::localtime's shared buffer.
std::tm localCalendarTime(std::time_t seconds);

}  // namespace vx
