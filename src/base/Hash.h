// The hashes the engine's file formats and indices are built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vx {

// MurmurHash2, 32-bit (multiplier 0x5bd1e995, shift 24), over the exact bytes.
// Pack-archive names and checksums and label names use seed 0.
uint32_t murmurHash2(const void* data, size_t size, uint32_t seed = 0);
inline uint32_t murmurHash2(std::string_view text, uint32_t seed = 0) {
  return murmurHash2(text.data(), text.size(), seed);
}
inline uint32_t murmurHash2(std::span<const uint8_t> bytes, uint32_t seed = 0) {
  return murmurHash2(bytes.data(), bytes.size(), seed);
}

// The object tree's name hash: MurmurHash2 with seed 0 masked to 31 bits, leaving
// bit 31 free for the "this node is a set" mark.
inline uint32_t nodeNameHash(std::string_view name) {
  return murmurHash2(name) & 0x7FFFFFFFu;
}

// CRC-32 exactly as zlib computes it (reflected 0xEDB88320, initial and final inversion).
uint32_t crc32(const void* data, size_t size, uint32_t previous = 0);
inline uint32_t crc32(std::span<const uint8_t> bytes, uint32_t previous = 0) {
  return crc32(bytes.data(), bytes.size(), previous);
}

}  // namespace vx
