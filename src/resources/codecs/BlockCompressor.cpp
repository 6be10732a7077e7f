/*
 * Wraps the LZ4 block functions behind uint32_t lengths, refusing sizes the int-based LZ4 calls
 * cannot take. blockUncompressedLength walks the sequence structure without writing any output. It
 * returns the exact decoded size, so a caller can size the destination before blockUncompress.
 */
#include "resources/codecs/BlockCompressor.h"

#include <lz4.h>

#include <climits>

namespace vx::codecs {

uint32_t blockCompressedLength(uint32_t n) {
  // A result of 0 means the input is too large. For n = 1000 the bound is 1000 + 3 + 16 = 1019.
  if (n > static_cast<uint32_t>(LZ4_MAX_INPUT_SIZE)) return 0;
  return static_cast<uint32_t>(LZ4_compressBound(static_cast<int>(n)));
}

int blockCompress(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                  uint32_t& length) {
  // On entry `length` holds the destination's capacity. On success it holds the compressed size.
  if (sourceLength > static_cast<uint32_t>(LZ4_MAX_INPUT_SIZE) || length > INT_MAX) return -1;
  int produced = LZ4_compress_default(reinterpret_cast<const char*>(source),
                                      reinterpret_cast<char*>(destination),
                                      static_cast<int>(sourceLength), static_cast<int>(length));
  // LZ4 reports 0 when the output does not fit. An empty source is not counted as a failure.
  if (produced <= 0 && sourceLength != 0) return -1;
  length = static_cast<uint32_t>(produced);
  return 0;
}

int blockUncompress(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                    uint32_t& length) {
  // `length` is the capacity on entry. On success it becomes the number of decoded bytes.
  if (sourceLength > INT_MAX || length > INT_MAX) return -1;
  // LZ4_decompress_safe never reads or writes outside the given buffers.
  int produced = LZ4_decompress_safe(reinterpret_cast<const char*>(source),
                                     reinterpret_cast<char*>(destination),
                                     static_cast<int>(sourceLength), static_cast<int>(length));
  if (produced < 0) return -1;
  length = static_cast<uint32_t>(produced);
  return 0;
}

int blockUncompressedLength(const uint8_t* source, uint32_t sourceLength, uint32_t& length) {
  // A sequence: token (literal length high nibble, match length low nibble), optional
  // length continuation bytes, literals, then a 2-byte offset and match continuation.
  // The last sequence ends after its literals.
  uint64_t total = 0;
  uint32_t at = 0;
  auto readLength = [&](uint32_t nibble, uint64_t& out) -> bool {
    out = nibble;
    // Nibble 15 adds continuation bytes until one is below 255. Example: 15, 255, 10 gives 280.
    if (nibble != 15) return true;
    for (;;) {
      if (at >= sourceLength) return false;
      uint8_t b = source[at++];
      out += b;
      if (out > UINT32_MAX) return false;
      if (b != 255) return true;
    }
  };
  if (sourceLength == 0) return -1;
  for (;;) {
    if (at >= sourceLength) return -1;
    uint8_t token = source[at++];
    uint64_t literals = 0;
    if (!readLength(token >> 4, literals)) return -1;
    // The literal run must fit in the remaining input.
    if (literals > sourceLength - at) return -1;
    at += static_cast<uint32_t>(literals);
    total += literals;
    // Input ending exactly after the literals marks the last sequence.
    if (at == sourceLength) break;
    if (sourceLength - at < 2) return -1;
    uint32_t offset = source[at] | (source[at + 1] << 8);
    at += 2;
    // The offset must point back inside the output produced so far. With 2 literals decoded,
    // offsets 1 and 2 are valid.
    if (offset == 0 || offset > total) return -1;
    uint64_t match = 0;
    if (!readLength(token & 15, match)) return -1;
    // The match adds its length plus LZ4's minimum match of 4. Example: token 0x21 with 2 literals
    // and offset 2 adds 2 + 5, so the total is 7.
    total += match + 4;
    if (total > UINT32_MAX) return -1;
  }
  length = static_cast<uint32_t>(total);
  return 0;
}

}  // namespace vx::codecs
