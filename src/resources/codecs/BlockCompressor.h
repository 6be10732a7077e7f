// The second, fast block compressor (save-file variable blocks, .vcg method 2). Its
// blocks are plain LZ4 block format (no frame, no stored length), produced and read by
// the linked liblz4. Results: 0 success, -1 failure (damaged input or short buffer).
#pragma once

#include <cstdint>

namespace vx::codecs {

// The largest compressed size of n bytes (LZ4_compressBound); 0 when n is too large.
uint32_t blockCompressedLength(uint32_t n);
// length: capacity on entry, bytes produced on return.
int blockCompress(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                  uint32_t& length);
int blockUncompress(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                    uint32_t& length);
// Walks the block's sequences without copying and adds up what they would produce;
// -1 when the block is malformed.
int blockUncompressedLength(const uint8_t* source, uint32_t sourceLength, uint32_t& length);

}  // namespace vx::codecs
