// MT19937, the 32-bit Mersenne Twister with 624 words of state, seeded and
// tempered as in the generator's published reference code, so that a script's
// random sequence for a given seed is the same on every build.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vx {

class Mt19937 {
 public:
  explicit Mt19937(uint32_t seed = 5489u) { seed32(seed); }

  void seed32(uint32_t seed);
  // The reference code's init_by_array.
  void seedArray(std::span<const uint32_t> key);
  uint32_t next();
  // [0, 1) with 32-bit resolution (the reference genrand_real2).
  double nextReal() { return next() * (1.0 / 4294967296.0); }

 private:
  void twist();

  static constexpr int kN = 624;
  static constexpr int kM = 397;
  std::array<uint32_t, kN> state_{};
  int index_ = kN + 1;
};

}  // namespace vx
