#include "base/Hash.h"

#include <zlib.h>

#include <climits>

namespace vx {

uint32_t murmurHash2(const void* data, size_t size, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  constexpr int r = 24;
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t h = seed ^ static_cast<uint32_t>(size);
  while (size >= 4) {
    // Blocks are read little-endian so the value does not depend on the host.
    uint32_t k = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    p += 4;
    size -= 4;
  }
  switch (size) {
    case 3:
      h ^= uint32_t(p[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= uint32_t(p[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= p[0];
      h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

uint32_t crc32(const void* data, size_t size, uint32_t previous) {
  uLong crc = previous;
  const auto* p = static_cast<const Bytef*>(data);
  // zlib takes a 32-bit length; feed large buffers in pieces.
  while (size > 0) {
    uInt chunk = size > UINT_MAX ? UINT_MAX : static_cast<uInt>(size);
    crc = ::crc32(crc, p, chunk);
    p += chunk;
    size -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace vx
