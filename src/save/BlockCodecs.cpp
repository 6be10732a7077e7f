#include "save/BlockCodecs.h"

#include <memory>

#include "resources/codecs/BlockCompressor.h"
#include "resources/codecs/Deflate.h"

namespace vx::save {

namespace {

// The most either codec can expand its input: LZ4 writes at most about 255 output
// bytes per input byte, deflate at most 1032 (258-byte matches coded in 2 bits).
// A claimed size beyond this cannot be genuine.
bool plausibleSize(Codec codec, size_t compressed, uint64_t expected) {
  const uint64_t ratio = codec == Codec::Block ? 256 : 1033;
  return expected <= static_cast<uint64_t>(compressed) * ratio + 64;
}

}  // namespace

bool compressAppend(CodecUse use, std::span<const uint8_t> source, std::vector<uint8_t>& out) {
  const uint32_t n = static_cast<uint32_t>(source.size());
  const uint32_t bound = use.codec == Codec::Block ? codecs::blockCompressedLength(n)
                                                   : codecs::deflateCompressBound(n);
  if (bound == 0 && n != 0) return false;
  // The codec writes into storage left uninitialised (a picture's bound is megabytes that
  // zero-filling would touch for nothing); only what it produced is appended.
  const std::unique_ptr<uint8_t[]> packed(new uint8_t[bound]);
  uint32_t length = bound;
  const int rc = use.codec == Codec::Block
                     ? codecs::blockCompress(source.data(), n, packed.get(), length)
                     : codecs::deflateCompress(packed.get(), length, source.data(), n, use.level);
  if (rc != 0) return false;
  out.insert(out.end(), packed.get(), packed.get() + length);
  return true;
}

bool uncompressExact(Codec codec, std::span<const uint8_t> source, uint32_t expected,
                     std::vector<uint8_t>& out) {
  if (!plausibleSize(codec, source.size(), expected)) return false;
  out.assign(expected, 0);
  uint32_t length = expected;
  const uint32_t n = static_cast<uint32_t>(source.size());
  const int rc = codec == Codec::Block
                     ? codecs::blockUncompress(source.data(), n, out.data(), length)
                     : codecs::deflateUncompress(out.data(), length, source.data(), n);
  return rc == 0 && length == expected;
}

}  // namespace vx::save
