// The pack archive layout shared by the player and the archive writer: header, index
// records, the name encoding (length permutation and byte mask) and the repair record.
// docs/file-formats.md describes the layout in full.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::resources::pack {

inline constexpr std::array<uint8_t, 4> kMagic{'V', 'P', 'F', 0};
inline constexpr uint32_t kMinimumVersion = 234;
inline constexpr uint32_t kWriterVersion = 234;
inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kMaxArchives = 100;
inline constexpr uint32_t kMaxEntries = 200000;
// Bytes of a record around its name: hash 4, length 1, then kind 1, compression 1,
// unpacked 4, stored 4, offset 8, checksum 4.
inline constexpr size_t kRecordFixedBytes = 27;
inline constexpr size_t kRecordTailBytes = 22;
inline constexpr size_t kRepairBlock = 1024;

enum class Compression : uint8_t { Stored = 0, Zlib = 1 };

// The name encoding: each name byte is stored as ~byte ^ kNameMask; the length L is
// stored as s with L = P[255 - s]. P is the identity with twelve exchanges applied in
// order. All of it is fixed; changing any value breaks every existing archive.
inline constexpr uint8_t kNameMask = 0xA7;
inline constexpr std::array<std::pair<uint8_t, uint8_t>, 12> kExchanges{{
    {3, 200},
    {17, 91},
    {42, 130},
    {5, 250},
    {64, 128},
    {99, 33},
    {7, 77},
    {150, 11},
    {222, 1},
    {180, 60},
    {29, 240},
    {111, 170},
}};

constexpr std::array<uint8_t, 256> buildNamePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  for (auto [a, b] : kExchanges) {
    uint8_t t = p[a];
    p[a] = p[b];
    p[b] = t;
  }
  return p;
}
inline constexpr std::array<uint8_t, 256> kNamePermutation = buildNamePermutation();

constexpr uint8_t decodeNameLength(uint8_t stored) {
  return kNamePermutation[255 - stored];
}
constexpr uint8_t encodeNameLength(uint8_t length) {
  for (int i = 0; i < 256; ++i)
    if (kNamePermutation[i] == length) return static_cast<uint8_t>(255 - i);
  return 0;
}
static_assert(decodeNameLength(encodeNameLength(200)) == 200);
static_assert(decodeNameLength(encodeNameLength(13)) == 13);

constexpr uint8_t decodeNameByte(uint8_t b) {
  return static_cast<uint8_t>(~b ^ kNameMask);
}
constexpr uint8_t encodeNameByte(uint8_t b) {
  return static_cast<uint8_t>(~(b ^ kNameMask));
}
static_assert(decodeNameByte(encodeNameByte('x')) == 'x');

std::string decodeName(std::span<const uint8_t> stored);
std::vector<uint8_t> encodeName(std::string_view name);

// One index record as read (the name decoded).
struct IndexRecord {
  uint32_t hash = 0;
  size_t lengthBytePosition = 0;  // within the index block
  std::string name;
  uint8_t kind = 0;
  uint8_t compression = 0;
  uint32_t unpackedSize = 0;
  uint32_t storedSize = 0;
  uint64_t dataOffset = 0;
  uint32_t checksum = 0;
};

// The fields after the kind byte (what an entry read fetches).
struct EntryFields {
  uint8_t compression = 0;
  uint32_t unpackedSize = 0;
  uint32_t storedSize = 0;
  uint64_t dataOffset = 0;
  uint32_t checksum = 0;
};
inline constexpr size_t kEntryFieldBytes = 21;
EntryFields parseEntryFields(std::span<const uint8_t, kEntryFieldBytes> bytes);

// Walks an index block; calls visit(record) per record and returns false as soon as a
// record would end beyond the block (or fewer than `count` records fit).
template <typename Visit>
bool walkIndex(std::span<const uint8_t> index, uint32_t count, Visit&& visit);

// The repair record for the stored bytes (parity size, block count, block check values,
// parity block), or just a zero parity size when `withParity` is false.
std::vector<uint8_t> buildRepairRecord(std::span<const uint8_t> stored, bool withParity);

// Checks the stored bytes against the checksum and repairs one damaged block in place
// from the repair record that followed them in the archive. Returns 0 (intact),
// 1 (repaired) or -1 (damaged beyond repair, or the record is malformed).
int verifyAndRepair(std::span<uint8_t> bytes, uint32_t checksum,
                    std::span<const uint8_t> repairRecord);
// The byte count of a repair record of `storedSize` bytes, given its first 4 bytes.
size_t repairRecordSize(uint32_t paritySize, uint32_t storedSize);

}  // namespace vx::resources::pack

#include "resources/PackFormat.inl"
