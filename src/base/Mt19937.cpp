/*
 * Implements the generator: seeding fills all 624 words, twist regenerates the whole block at
 * once, and next tempers one word per call, twisting again each time the block is used up.
 */
#include "base/Mt19937.h"

namespace vx {

void Mt19937::seed32(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kN; ++i)
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  // Setting index_ to kN makes the next call to next twist before any word is output.
  index_ = kN;
}

void Mt19937::seedArray(std::span<const uint32_t> key) {
  seed32(19650218u);
  int i = 1;
  size_t j = 0;
  const size_t keyLength = key.size();
  for (size_t k = (kN > keyLength ? kN : keyLength); k; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) +
                (keyLength ? key[j] : 0) + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= kN) {
      state_[0] = state_[kN - 1];
      i = 1;
    }
    if (j >= keyLength) j = 0;
  }
  for (int k = kN - 1; k; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) -
                static_cast<uint32_t>(i);
    ++i;
    if (i >= kN) {
      state_[0] = state_[kN - 1];
      i = 1;
    }
  }
  state_[0] = 0x80000000u;
  index_ = kN;
}

void Mt19937::twist() {
  constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu, kMatrix = 0x9908b0dfu;
  for (int k = 0; k < kN; ++k) {
    uint32_t y = (state_[k] & kUpper) | (state_[(k + 1) % kN] & kLower);
    // The block is updated in place, so late words mix with words already twisted in this pass.
    state_[k] = state_[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
  }
  index_ = 0;
}

uint32_t Mt19937::next() {
  if (index_ >= kN) {
    if (index_ == kN + 1) seed32(5489u);
    twist();
  }
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace vx
