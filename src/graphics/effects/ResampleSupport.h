// Integer helpers shared by the resampling and rotation code.
#pragma once

#include <cstdint>

namespace vx::effects {

// Division rounding toward negative infinity (b > 0), for positions left of the source.
constexpr int64_t floorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
constexpr int64_t ceilDivide(int64_t a, int64_t b) {
  return -floorDivide(-a, b);
}

// The windows of a resampling are a script's numbers, of any 64-bit size; their spans
// and their products with result indices are formed in 128 bits, where they cannot
// overflow, and narrowed only once a position has been found to lie on the source.
using Wide = __int128;
constexpr Wide floorDivideWide(Wide a, Wide b) {
  const Wide q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

inline uint8_t clampByte(int64_t v) {
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace vx::effects
