// MD5 (RFC 1321) for comparing decoded frames with published frame checksums. Test
// code only: nothing in the engine hashes with it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace vx::test {

// add() buffers bytes into 64-byte blocks and compresses each full block; hex() pads through add()
// and reads out the state. Because padding goes through add(), hex() changes the object: a second
// hex() or a later add() treats the padding as data.
class Md5 {
 public:
  void add(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
      block_[fill_++] = b;
      if (fill_ == 64) {
        compress();
        fill_ = 0;
      }
    }
    // Counts only the caller's bytes. The padding added by hex() also passes through here, but
    // hex() reads the length first.
    length_ += bytes.size();
  }

  // The digest as 32 lower-case hexadecimal digits.
  std::string hex() {
    // Padding is a 0x80 byte, then zeros until 56 bytes sit in the block, then the bit length as 8
    // little-endian bytes, which fills the block and compresses it. After 56 data bytes, fill_ is
    // 57 after the 0x80, so the zeros run through one full block and 56 more, giving two final
    // blocks.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80, zero = 0;
    add({&one, 1});
    while (fill_ != 56) add({&zero, 1});
    for (int i = 0; i < 8; ++i) {
      const uint8_t b = static_cast<uint8_t>(bits >> (8 * i));
      add({&b, 1});
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Each state word is written low byte first, each byte as high digit then low digit, giving 4
    // x 4 x 2 = 32 digits.
    for (uint32_t word : state_)
      for (int i = 0; i < 4; ++i) {
        const uint8_t b = static_cast<uint8_t>(word >> (8 * i));
        out += digits[b >> 4];
        out += digits[b & 15];
      }
    return out;
  }

 private:
  // Every shift in kShift lies between 4 and 23, so neither shift here reaches 32.
  static uint32_t rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void compress() {
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // Built once, on the first compress: entry i is the integer part of |sin(i + 1)| times 2^32.
    static const std::array<uint32_t, 64> kSine = [] {
      std::array<uint32_t, 64> t{};
      for (int i = 0; i < 64; ++i)
        t[static_cast<size_t>(i)] = static_cast<uint32_t>(
            static_cast<uint64_t>(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
      return t;
    }();
    uint32_t m[16];
    // The block is read as 16 little-endian 32-bit words.
    for (int i = 0; i < 16; ++i)
      m[i] = uint32_t{block_[4 * i]} | uint32_t{block_[4 * i + 1]} << 8 |
             uint32_t{block_[4 * i + 2]} << 16 | uint32_t{block_[4 * i + 3]} << 24;
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // There are four rounds of 16 steps; each round has its own mixing function f and its own
    // order g for taking the message words.
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The four working words rotate a <- d <- c <- b, with b taking the new sum.
      const uint32_t next = d;
      d = c;
      c = b;
      b = b + rotate(a + f + kSine[static_cast<size_t>(i)] + m[g], kShift[i]);
      a = next;
    }
    // The block's result is added onto the state, so the state carries from one block into the
    // next.
    state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
  }

  std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint8_t block_[64]{};
  // The number of bytes waiting in block_, always below 64 between calls to add().
  size_t fill_ = 0;
  uint64_t length_ = 0;
};

}  // namespace vx::test
