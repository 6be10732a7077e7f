// zlib streams written and read by libdeflate: the same RFC 1950 format as Zlib.h,
// produced faster and usually smaller, for the hot writers (save blocks). Result codes
// are those of Zlib.h, so callers treat both alike.
#pragma once

#include <cstdint>

namespace vx::codecs {

// Compresses at level 0 ... 9 (libdeflate's scale; other values are clamped). length:
// capacity on entry, bytes produced on return.
int deflateCompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                    uint32_t sourceLength, int level);
// Decompresses one whole zlib stream; the output must fill destination exactly
// `length` bytes or less (length: capacity on entry, bytes produced on return).
int deflateUncompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                      uint32_t sourceLength);
uint32_t deflateCompressBound(uint32_t n);

}  // namespace vx::codecs
