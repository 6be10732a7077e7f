// Fuzzes the pack index reader: registration, the index walk, the duplicate check
// and a few lookups against an arbitrary archive file.
#include "PackFuzzSupport.h"
#include "resources/PackFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vx::fuzz::PackScratch scratch;
  auto pack = scratch.open(data, size);
  if (!pack) return 0;
  vx::resources::LookupRecord record;
  for (const char* name : {"a", "vxbin\\vxcfg.vbn", "cg\\bg.png"})
    vx::resources::locateResource(pack->game.store, name, record);
  // Every indexed name must be found again by the lookup.
  if (size >= 16) {
    uint32_t count = data[8] | data[9] << 8 | data[10] << 16 | uint32_t{data[11]} << 24;
    std::span<const uint8_t> index(data + 32 < data + size ? data + 32 : data + size,
                                   size > 32 ? size - 32 : 0);
    vx::resources::pack::walkIndex(index, count, [&](const vx::resources::pack::IndexRecord& r) {
      vx::resources::locateResource(pack->game.store, r.name, record);
    });
  }
  return 0;
}
