#include "resources/codecs/Zlib.h"

#include <zlib.h>

#include <algorithm>

namespace vx::codecs {

static_assert(Z_OK == kZlibOk && Z_DATA_ERROR == kZlibDataError &&
              Z_MEM_ERROR == kZlibMemoryError && Z_BUF_ERROR == kZlibBufferError);

int zlibUncompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                   uint32_t sourceLength) {
  uLongf produced = length;
  // zlib refuses a null destination even for capacity 0; give it a harmless byte.
  uint8_t spare = 0;
  int rc = ::uncompress(destination ? destination : &spare, &produced, source, sourceLength);
  length = static_cast<uint32_t>(produced);
  // zlib (1.2.9 and later) already reports a truncated stream as data error and keeps
  // buffer error for a full destination, which is the distinction callers need.
  return rc;
}

int zlibCompress(uint8_t* destination, uint32_t& length, const uint8_t* source,
                 uint32_t sourceLength, int level) {
  uLongf produced = length;
  uint8_t spare = 0;
  int rc = ::compress2(destination ? destination : &spare, &produced, source, sourceLength,
                       std::clamp(level, 0, 9));
  length = static_cast<uint32_t>(produced);
  return rc == Z_OK ? kZlibOk : kZlibMemoryError;
}

uint32_t zlibCompressBound(uint32_t n) {
  return static_cast<uint32_t>(::compressBound(n));
}

std::vector<uint8_t> zlibCompress(std::span<const uint8_t> source, int level) {
  std::vector<uint8_t> out(zlibCompressBound(static_cast<uint32_t>(source.size())));
  uint32_t length = static_cast<uint32_t>(out.size());
  if (zlibCompress(out.data(), length, source.data(), static_cast<uint32_t>(source.size()),
                   level) != kZlibOk)
    return {};
  out.resize(length);
  return out;
}

}  // namespace vx::codecs
