// WebP reading and writing through the linked libwebp. Pixels are B, G, R, A, rows top
// first. Always available (the library is linked), so WebP is never "disabled".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::codecs {

// False when the data is not a WebP picture.
bool readWebPHeader(std::span<const uint8_t> file, int& width, int& height);
// Decodes into width * 4-byte rows of a buffer of width * height * 4 bytes; the size
// must match the header's. False on damaged data.
bool decodeWebP(std::span<const uint8_t> file, uint8_t* destination, int width, int height);
// quality 0 ... 100 (lossy) or -1 (lossless); method 0 ... 6 (speed/size trade-off).
// Empty on failure.
std::vector<uint8_t> encodeWebP(const uint8_t* bgra, int width, int height, int pitch, int method,
                                int quality);

}  // namespace vx::codecs
