// The two codecs of save data and which data uses which: variable blocks and group
// sub-records go through the fast block compressor (LZ4), layer images through zlib at
// level 9 and the memory-slot package through zlib at level 1. zlib streams are written
// by libdeflate and read by it too; any zlib stream reads back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::save {

enum class Codec : uint8_t { Block, Zlib };

struct CodecUse {
  Codec codec;
  int level;  // zlib only
};
inline constexpr CodecUse kVariableCodec{Codec::Block, 0};
inline constexpr CodecUse kImageCodec{Codec::Zlib, 9};
inline constexpr CodecUse kSlotPackageCodec{Codec::Zlib, 1};

// Appends the compressed form of `source` to `out`; false on failure (out unchanged).
bool compressAppend(CodecUse use, std::span<const uint8_t> source, std::vector<uint8_t>& out);

// Decompresses `source` into exactly `expected` bytes. False for damaged data, a
// stream of another length, or a claimed size no stream of this length can produce
// (so a damaged size field never becomes a huge allocation).
bool uncompressExact(Codec codec, std::span<const uint8_t> source, uint32_t expected,
                     std::vector<uint8_t>& out);

}  // namespace vx::save
