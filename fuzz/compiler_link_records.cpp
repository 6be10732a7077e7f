// Feeds arbitrary data blocks to the walk over the compiler link's records. The first
// four bytes are the announced file count, the rest the block. The walk must accept
// them or refuse them with message 901050, never crash; what it accepts must write back
// to the same leading bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "devtools/CompilerLinkBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vx::devtools::link;
  if (size < 4) return 0;
  uint32_t count = 0;
  std::memcpy(&count, data, 4);
  std::span<const uint8_t> block(data + 4, size - 4);
  auto files = readRecords(block, count);
  if (!files) {
    if (files.failure().message != 901050) __builtin_trap();
    return 0;
  }
  if (files->size() != count) __builtin_trap();
  const std::vector<uint8_t> written = writeRecords(*files);
  if (written.size() > block.size() || std::memcmp(written.data(), block.data(), written.size()))
    __builtin_trap();
  return 0;
}
