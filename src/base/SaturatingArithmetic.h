// Signed 64-bit arithmetic that stops at the ends of the range instead of overflowing.
// Scripts may hand any 64-bit number to a command; where a command scales, offsets or
// negates such a number, the result must be defined for every input, and a value that
// would leave the range is as far out as a value can be anyway.
#pragma once

#include <cstdint>
#include <limits>

namespace vx {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

constexpr int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t saturatingSubtract(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? kInt64Max : kInt64Min;
}

constexpr int64_t saturatingMultiply(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) == (b < 0) ? kInt64Max : kInt64Min;
}

constexpr int64_t saturatingNegate(int64_t a) {
  return a == kInt64Min ? kInt64Max : -a;
}

}  // namespace vx
