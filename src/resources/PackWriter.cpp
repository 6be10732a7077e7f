/*
 * Produces a pack archive image in memory and can write it to a file. writePackArchive first
 * normalises, checks and compresses each entry, builds its repair record and adds up the index
 * size. A second pass writes the 32-byte header and then one index record per entry with its
 * absolute data offset. After the index come each entry's stored bytes followed by its repair
 * record, in the order the caller gave the entries.
 */
#include "resources/PackWriter.h"

#include <fstream>
#include <unordered_set>

#include "base/ByteWriter.h"
#include "base/Hash.h"
#include "base/ShiftJis.h"
#include "resources/DataKind.h"
#include "resources/PackFormat.h"
#include "resources/codecs/Zlib.h"

namespace vx::resources {

// Example: "/Image/BG.png" becomes "image\bg.png"; leading separators are stripped so every name
// is relative.
std::string packEntryName(std::string_view name) {
  std::string text(name);
  sjis::toBackslashes(text);
  sjis::lowerAscii(text);
  while (!text.empty() && text.front() == '\\') text.erase(text.begin());
  return text;
}

std::optional<std::vector<uint8_t>> writePackArchive(std::span<const PackSourceEntry> entries,
                                                     const PackWriteOptions& options,
                                                     std::string* error) {
  auto fail = [&](std::string message) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  // The same limit the reader applies at registration, checked before any work is done.
  if (entries.size() > pack::kMaxEntries) return fail("more than 200000 entries");

  struct Prepared {
    std::string name;
    uint8_t kind;
    uint8_t compression;
    uint32_t unpacked;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> repair;
  };
  std::vector<Prepared> prepared;
  prepared.reserve(entries.size());
  std::unordered_set<std::string> seen;
  size_t indexSize = 0;
  for (const auto& entry : entries) {
    Prepared p;
    p.name = packEntryName(entry.name);
    if (p.name.empty() || p.name.size() > 255) return fail("bad entry name: " + p.name);
    // The name is already lowered by packEntryName; the duplicate test compares lowered copies, as
    // the reader does when it builds the index.
    if (!seen.insert(sjis::lowerAsciiCopy(p.name)).second)
      return fail("duplicate entry: " + p.name);
    // Sizes are written as 32-bit fields, so larger entries are refused.
    if (entry.bytes.size() > UINT32_MAX) return fail("entry too large: " + p.name);
    // An explicit kind wins; otherwise the kind is derived from the name.
    p.kind = entry.kind.value_or(static_cast<uint8_t>(kindFromName(p.name)));
    p.unpacked = static_cast<uint32_t>(entry.bytes.size());
    p.compression = 0;
    if (options.compress && !entry.bytes.empty()) {
      auto stream = codecs::zlibCompress(entry.bytes, options.zlibLevel);
      // The zlib stream is kept only when it is strictly smaller; otherwise the entry is stored
      // raw with compression 0.
      if (!stream.empty() && stream.size() < entry.bytes.size()) {
        p.stored = std::move(stream);
        p.compression = 1;
      }
    }
    if (p.compression == 0) p.stored = entry.bytes;
    p.repair = pack::buildRepairRecord(p.stored, options.repairRecords);
    // 27 fixed bytes plus the name: "a\b.png", at 7 bytes, takes 34 index bytes.
    indexSize += pack::kRecordFixedBytes + p.name.size();
    prepared.push_back(std::move(p));
  }

  ByteWriter w;
  w.bytes(pack::kMagic.data(), pack::kMagic.size());
  w.u32(options.version);
  w.u32(static_cast<uint32_t>(prepared.size()));
  w.u32(static_cast<uint32_t>(indexSize));
  // Pads the bytes after magic, version, count and index size up to the 32-byte header.
  w.zeros(16);
  // The first data starts right after the index; each later offset also skips the previous entry's
  // repair record.
  uint64_t dataOffset = pack::kHeaderSize + indexSize;
  for (const auto& p : prepared) {
    // The hash is taken over the normalised name, the lowered backslash form that lookups hash.
    w.u32(murmurHash2(p.name));
    // Names are at most 255 bytes by the check above, so the cast does not truncate.
    w.u8(pack::encodeNameLength(static_cast<uint8_t>(p.name.size())));
    w.bytes(pack::encodeName(p.name));
    w.u8(p.kind);
    w.u8(p.compression);
    w.u32(p.unpacked);
    w.u32(static_cast<uint32_t>(p.stored.size()));
    w.u64(dataOffset);
    // The checksum covers the stored, possibly compressed bytes, which is what verifyAndRepair
    // checks.
    w.u32(murmurHash2(p.stored.data(), p.stored.size()));
    dataOffset += p.stored.size() + p.repair.size();
  }
  for (const auto& p : prepared) {
    w.bytes(p.stored);
    w.bytes(p.repair);
  }
  return w.take();
}

bool writePackArchiveFile(const std::filesystem::path& path,
                          std::span<const PackSourceEntry> entries, const PackWriteOptions& options,
                          std::string* error) {
  auto image = writePackArchive(entries, options, error);
  if (!image) return false;
  // A failed open or a failed write leaves the stream in a failed state, and the single check
  // below catches either.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image->data()),
            static_cast<std::streamsize>(image->size()));
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace vx::resources
