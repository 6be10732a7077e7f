// zlib-stream compression (RFC 1950) for pack entries, .vcg images and save data.
// zlib is linked into the player; nothing is loaded at run time. The result codes are
// zlib's own, which callers rely on: 0 success, -3 corrupt data, -5 destination too
// small, -4 failure (out of memory).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::codecs {

constexpr int kZlibOk = 0;
constexpr int kZlibDataError = -3;
constexpr int kZlibMemoryError = -4;
constexpr int kZlibBufferError = -5;

// Decompresses one zlib stream into destination[0 .. length). On entry length is the
// capacity, on return the bytes produced.
int zlibUncompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                   uint32_t sourceLength);
// Compresses with level 0 ... 9 (other values are clamped). length as above.
int zlibCompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                 uint32_t sourceLength, int level);
// The largest stream zlibCompress can produce for n bytes.
uint32_t zlibCompressBound(uint32_t n);

// Convenience for writers: the whole stream as a vector (empty on failure).
std::vector<uint8_t> zlibCompress(std::span<const uint8_t> source, int level);

}  // namespace vx::codecs
