/*
 * Implements the per-name, per-entry and repair-record parts of the pack format: byte-wise name
 * masking, parsing of the fixed fields after an entry's kind byte, and a one-block repair scheme.
 * The writer calls buildRepairRecord for each stored blob. Readers call repairRecordSize to learn
 * how much to fetch, and verifyAndRepair when the content hash does not match. A repair record
 * keeps a 16-bit check per 1024-byte block plus the XOR of all blocks, so the bytes of a block
 * that fails its check can be rebuilt from the others.
 */
#include "resources/PackFormat.h"

#include "base/ByteWriter.h"
#include "base/Hash.h"

namespace vx::resources::pack {

std::string decodeName(std::span<const uint8_t> stored) {
  std::string name(stored.size(), '\0');
  for (size_t i = 0; i < stored.size(); ++i) name[i] = static_cast<char>(decodeNameByte(stored[i]));
  return name;
}

std::vector<uint8_t> encodeName(std::string_view name) {
  std::vector<uint8_t> out(name.size());
  for (size_t i = 0; i < name.size(); ++i) out[i] = encodeNameByte(static_cast<uint8_t>(name[i]));
  return out;
}

// The fields are read in order: 1 compression byte, 4 unpacked size, 4 stored size, 8 data offset,
// 4 checksum, which adds up to kEntryFieldBytes.
EntryFields parseEntryFields(std::span<const uint8_t, kEntryFieldBytes> bytes) {
  ByteReader r(bytes.data(), bytes.size());
  EntryFields f;
  f.compression = r.u8();
  f.unpackedSize = r.u32();
  f.storedSize = r.u32();
  f.dataOffset = r.u64();
  f.checksum = r.u32();
  return f;
}

namespace {

// Rounds up: 2500 bytes give 3 blocks, 1024 give 1, and 0 give 0.
size_t blockCount(size_t n) {
  return (n + kRepairBlock - 1) / kRepairBlock;
}

// Keeps the low 16 bits of crc32 over block b; the last block may be shorter than 1024 bytes.
uint16_t blockCheck(std::span<const uint8_t> bytes, size_t b) {
  size_t begin = b * kRepairBlock;
  size_t end = std::min(begin + kRepairBlock, bytes.size());
  return static_cast<uint16_t>(crc32(bytes.data() + begin, end - begin));
}

// XORs every block onto one 1024-byte array; byte i lands at i % 1024, so a short last block only
// touches the first positions.
std::array<uint8_t, kRepairBlock> parityOf(std::span<const uint8_t> bytes) {
  std::array<uint8_t, kRepairBlock> parity{};
  for (size_t i = 0; i < bytes.size(); ++i) parity[i % kRepairBlock] ^= bytes[i];
  return parity;
}

}  // namespace

std::vector<uint8_t> buildRepairRecord(std::span<const uint8_t> stored, bool withParity) {
  ByteWriter w;
  if (!withParity) {
    // Without parity the record is a single 4-byte zero, which verifyAndRepair rejects as no
    // repair possible.
    w.u32(0);
    return w.take();
  }
  size_t blocks = blockCount(stored.size());
  w.u32(kRepairBlock);
  w.u32(static_cast<uint32_t>(blocks));
  for (size_t b = 0; b < blocks; ++b) w.u16(blockCheck(stored, b));
  auto parity = parityOf(stored);
  w.bytes(parity.data(), parity.size());
  return w.take();
}

// Follows the layout of buildRepairRecord: 4 size bytes, 4 count bytes, 2 per block, then the
// parity. For 2500 stored bytes that is 8 + 6 + 1024 = 1038.
size_t repairRecordSize(uint32_t paritySize, uint32_t storedSize) {
  if (paritySize == 0) return 4;
  return 8 + 2 * blockCount(storedSize) + paritySize;
}

int verifyAndRepair(std::span<uint8_t> bytes, uint32_t checksum,
                    std::span<const uint8_t> repairRecord) {
  // An intact blob returns before the repair record is even parsed, so a missing or empty record
  // does no harm here.
  if (murmurHash2(bytes.data(), bytes.size()) == checksum) return 0;
  ByteReader r(repairRecord);
  uint32_t paritySize = r.u32();
  if (!r.ok() || paritySize == 0) return -1;
  uint32_t blocks = r.u32();
  // The repair works on 1024-byte blocks; a record that does not describe exactly the
  // blocks of these bytes cannot be trusted (and could not be applied safely).
  if (!r.ok() || paritySize != kRepairBlock || blocks != blockCount(bytes.size())) return -1;
  auto checks = r.bytes(size_t{2} * blocks);
  auto storedParity = r.bytes(paritySize);
  if (!r.ok()) return -1;

  const auto computed = parityOf(bytes);
  // computed stays the parity of the bytes as read, for comparison; current is updated as bytes
  // are repaired, so later blocks see the XOR of the data as it now is.
  auto current = computed;
  for (size_t b = 0; b < blocks; ++b) {
    uint16_t expected = static_cast<uint16_t>(checks[2 * b] | (checks[2 * b + 1] << 8));
    if (blockCheck(bytes, b) == expected) continue;
    size_t begin = b * kRepairBlock;
    for (size_t k = 0; k < kRepairBlock && begin + k < bytes.size(); ++k) {
      // Where the stored parity and the parity as read agree, this position is not damaged
      // anywhere, so the byte is left alone.
      if (storedParity[k] == computed[k]) continue;
      uint8_t& byte = bytes[begin + k];
      // stored parity XOR the same position of every other block (as they are now).
      uint8_t others = static_cast<uint8_t>(current[k] ^ byte);
      // Example: stored parity 0x5A, current 0x33, damaged byte 0x10: others = 0x23 and repaired =
      // 0x5A ^ 0x23 = 0x79.
      uint8_t repaired = static_cast<uint8_t>(storedParity[k] ^ others);
      // Swaps the old byte for the repaired one inside current, so it stays the XOR of all blocks
      // as they now are.
      current[k] = static_cast<uint8_t>(current[k] ^ byte ^ repaired);
      byte = repaired;
    }
  }
  // The final hash decides: a repair that still does not match counts as a failure.
  return murmurHash2(bytes.data(), bytes.size()) == checksum ? 1 : -1;
}

}  // namespace vx::resources::pack
