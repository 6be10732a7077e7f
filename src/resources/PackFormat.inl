// Template part of PackFormat.h.
#pragma once

#include "base/ByteReader.h"

namespace vx::resources::pack {

template <typename Visit>
bool walkIndex(std::span<const uint8_t> index, uint32_t count, Visit&& visit) {
  ByteReader reader(index);
  for (uint32_t i = 0; i < count; ++i) {
    IndexRecord record;
    record.hash = reader.u32();
    record.lengthBytePosition = reader.position();
    uint8_t length = decodeNameLength(reader.u8());
    auto stored = reader.bytes(length);
    if (!reader.ok()) return false;
    record.name = decodeName(stored);
    record.kind = reader.u8();
    record.compression = reader.u8();
    record.unpackedSize = reader.u32();
    record.storedSize = reader.u32();
    record.dataOffset = reader.u64();
    record.checksum = reader.u32();
    if (!reader.ok()) return false;
    visit(record);
  }
  return true;
}

}  // namespace vx::resources::pack
