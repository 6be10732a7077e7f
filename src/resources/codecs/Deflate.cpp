#include "resources/codecs/Deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

#include "resources/codecs/Zlib.h"

namespace vx::codecs {

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// zlib's 0 ... 9 are libdeflate's 0 ... 9 (its 10 ... 12 are far slower optimal
// parsers that the writers never ask for).
int libdeflateLevel(int zlibLevel) {
  return std::clamp(zlibLevel, 0, 9);
}

}  // namespace

int deflateCompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                    uint32_t sourceLength, int level) {
  std::unique_ptr<libdeflate_compressor, CompressorFree> c(
      libdeflate_alloc_compressor(libdeflateLevel(level)));
  if (!c) return kZlibMemoryError;
  const size_t produced =
      libdeflate_zlib_compress(c.get(), source, sourceLength, destination, length);
  if (produced == 0) return kZlibMemoryError;  // the destination was too small
  length = static_cast<uint32_t>(produced);
  return kZlibOk;
}

int deflateUncompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                      uint32_t sourceLength) {
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
  if (!d) return kZlibMemoryError;
  size_t produced = 0;
  const libdeflate_result r =
      libdeflate_zlib_decompress(d.get(), source, sourceLength, destination, length, &produced);
  if (r == LIBDEFLATE_INSUFFICIENT_SPACE) return kZlibBufferError;
  if (r != LIBDEFLATE_SUCCESS) return kZlibDataError;
  length = static_cast<uint32_t>(produced);
  return kZlibOk;
}

uint32_t deflateCompressBound(uint32_t n) {
  // The same bound for every level; no compressor is needed to ask it.
  return static_cast<uint32_t>(libdeflate_zlib_compress_bound(nullptr, n));
}

}  // namespace vx::codecs
