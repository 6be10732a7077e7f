/*
 * Reads a pack archive's 16-byte header and index into an ArchiveListing, and reads single entries
 * back out as their unpacked bytes. readArchiveEntry takes an IndexRecord from readArchiveListing
 * and opens the file again on each call. Each entry is read in its stored form, checked against
 * its checksum together with any repair bytes that follow it, and inflated when its compression is
 * 1.
 */
#include "vxtool/pack/PackArchiveReader.h"

#include <cstring>

#include "base/ByteReader.h"
#include "resources/FileLayer.h"
#include "resources/codecs/Zlib.h"

namespace vx::tool {

namespace pack = resources::pack;

std::optional<ArchiveListing> readArchiveListing(const std::filesystem::path& path,
                                                 std::string& error) {
  resources::FileReader file;
  uint8_t header[16];
  if (!file.open(path) || !file.readAt(0, header, sizeof header)) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  // Fields are taken in file order (magic, version, entry count, index size), so all four are read
  // before the magic is compared.
  ByteReader r(header, sizeof header);
  auto magic = r.bytes(4);
  ArchiveListing listing;
  listing.version = r.u32();
  uint32_t count = r.u32();
  uint32_t indexSize = r.u32();
  if (std::memcmp(magic.data(), pack::kMagic.data(), 4) != 0) {
    error = "not a pack archive: " + path.string();
    return std::nullopt;
  }
  std::vector<uint8_t> index;
  // The index starts right after the fixed header and is indexSize bytes long. A short read, or a
  // walk over count records that fails, rejects the whole archive and returns no partial listing.
  if (!file.readAt(pack::kHeaderSize, index, indexSize) ||
      !pack::walkIndex(index, count, [&](const pack::IndexRecord& record) {
        listing.records.push_back(record);
      })) {
    error = "damaged index: " + path.string();
    return std::nullopt;
  }
  return listing;
}

std::optional<std::vector<uint8_t>> readArchiveEntry(const std::filesystem::path& path,
                                                     const pack::IndexRecord& record,
                                                     std::string& error) {
  resources::FileReader file;
  if (!file.open(path)) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  // Compression 0 means stored as is and 1 means zlib; any other value is refused before anything
  // is read.
  const bool zlib = record.compression == 1;
  if (record.compression > 1) {
    error = "unknown compression in " + record.name;
    return std::nullopt;
  }
  // On disk a stored entry takes unpackedSize bytes and a zlib entry takes storedSize bytes.
  uint32_t storedCount = zlib ? record.storedSize : record.unpackedSize;
  std::vector<uint8_t> stored;
  if (!file.readAt(record.dataOffset, stored, storedCount)) {
    error = "entry outside the archive: " + record.name;
    return std::nullopt;
  }
  std::vector<uint8_t> repair;
  // Repair bytes sit right after the entry's data. The min keeps the subtraction from wrapping
  // when repairAt lies past the end of the file, making available 0. The read's result is
  // unchecked, so verification may run with no repair bytes.
  uint64_t repairAt = record.dataOffset + storedCount;
  size_t available = static_cast<size_t>(file.size() - std::min<uint64_t>(file.size(), repairAt));
  file.readAt(repairAt, repair,
              std::min<size_t>(available, pack::repairRecordSize(1024, storedCount)));
  if (pack::verifyAndRepair(stored, record.checksum, repair) < 0) {
    error = "damaged entry: " + record.name;
    return std::nullopt;
  }
  if (!zlib) return stored;
  // Caps the buffer against the stored size before allocating. With storedCount 100, any
  // unpackedSize above 100 * 1032 + 1024 = 104224 is treated as damage.
  if (record.unpackedSize > uint64_t{storedCount} * 1032 + 1024) {
    error = "damaged entry: " + record.name;
    return std::nullopt;
  }
  std::vector<uint8_t> out(record.unpackedSize);
  uint32_t length = record.unpackedSize;
  if (codecs::zlibUncompress(out.data(), length, stored.data(), storedCount) != codecs::kZlibOk) {
    error = "cannot inflate " + record.name;
    return std::nullopt;
  }
  // length goes in as the buffer size, and the buffer is cut to whatever length holds after the
  // call.
  out.resize(length);
  return out;
}

}  // namespace vx::tool
