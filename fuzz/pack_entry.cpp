// Fuzzes the pack entry reader: every indexed entry of an arbitrary archive is read
// (stored and zlib entries, the repair record, VerifyAndRepair).
#include "PackFuzzSupport.h"
#include "resources/PackFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vx::fuzz::PackScratch scratch;
  // The direct repair path over a split of the input: bytes | checksum | record.
  if (size >= 8) {
    std::vector<uint8_t> bytes(data + 4, data + 4 + (size - 4) / 2);
    uint32_t checksum = data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
    vx::resources::pack::verifyAndRepair(
        bytes, checksum, std::span(data + 4 + bytes.size(), size - 4 - bytes.size()));
  }
  auto pack = scratch.open(data, size);
  if (!pack) return 0;
  const auto& packs = pack->game.store.packs;
  for (uint32_t i = 0; i < packs.entries().size() && i < 64; ++i) {
    const auto& entry = packs.entries()[i];
    vx::resources::LookupRecord record;
    record.source = vx::resources::ResourceSource::Pack;
    record.packArchive = entry.archive;
    // Fields start after the length byte, the name and the kind byte.
    uint64_t at = entry.lengthBytePosition;
    if (at >= size) continue;
    uint8_t length = vx::resources::pack::decodeNameLength(data[at]);
    record.packPosition = at + 1 + length + 1;
    vx::resources::ResourceBuffer buffer;
    vx::resources::readPackEntry(pack->game.store, record, "entry", buffer);
  }
  return 0;
}
