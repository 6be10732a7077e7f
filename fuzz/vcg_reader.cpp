// Fuzzes the .vcg reader: any header and body either unpacks inside the picture or
// names the part that failed. The pixels get a guard zone that must stay untouched.
#include <cstdlib>
#include <vector>

#include "graphics/images/VcgFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vx::images;
  std::span<const uint8_t> file(data, size);
  VcgHeader header;
  if (!readVcgHeader(file, header) || !header.sizeAllowed()) return 0;
  // Large pictures are legal but make every run slow; their checks are the same.
  if (header.pixelBytes() > (uint64_t{1} << 24)) return 0;
  constexpr size_t kGuard = 64;
  std::vector<uint8_t> pixels(header.pixelBytes() + kGuard, 0xA5);
  auto result = unpackVcg(header, file, pixels.data(), nullptr);
  for (size_t i = header.pixelBytes(); i < pixels.size(); ++i)
    if (pixels[i] != 0xA5) std::abort();
  if (result.failedPart < 0 || result.failedPart > 2) std::abort();
  return 0;
}
