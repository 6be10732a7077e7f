/*
 * Finds and reads the game's data from loose files, the compiler link table, the pack archives
 * indexed by PackIndex, and the in-memory preload groups. locateResource fills a LookupRecord with
 * where a name was found, trying loose files, then the link table, then the packs. readResource
 * then copies or unpacks the bytes into a ResourceBuffer, checking packed data and repairing it
 * from the repair record. normaliseDataName and locateWithExtensions turn a script's name into the
 * lowered backslash form and try the configured extensions. checkAppendedBlock has to run before
 * openPackArchives, because it sets packaged mode and the base of the embedded archive.
 */
#include "resources/ResourceStore.h"

#include <algorithm>
#include <new>

#include "base/AsciiCase.h"
#include "base/Hash.h"
#include "base/ProcessState.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "messages/MessageSink.h"
#include "resources/PackFormat.h"
#include "resources/codecs/Zlib.h"

namespace vx::resources {

namespace fs = std::filesystem;

namespace {

// zlib cannot expand data by more than about 1032:1; a larger claim is damage, and
// refusing it keeps a garbled size from turning into a huge allocation.
constexpr uint64_t kMaxInflateRatio = 1032;

// Turns bad_alloc into a reported message and a false result instead of letting the exception
// escape.
bool allocate(ResourceStore& store, std::vector<uint8_t>& bytes, size_t size,
              std::string_view name) {
  try {
    bytes.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    store.messages.report(msg::kOutOfMemoryReading, true, {std::string(name)});
    return false;
  }
}

}  // namespace

// Inserts at position, clamped to the end, and refuses once kMaxEntries are held; names over
// kMaxName are cut, and totalBytes stays the sum of the entries' byte sizes.
bool PreloadGroup::insert(size_t position, PreloadEntry entry) {
  if (entries.size() >= kMaxEntries) return false;
  if (entry.name.size() > kMaxName) entry.name.resize(kMaxName);
  totalBytes += entry.bytes.size();
  entries.insert(entries.begin() + static_cast<ptrdiff_t>(std::min(position, entries.size())),
                 std::move(entry));
  return true;
}

bool PreloadGroup::replace(size_t position, PreloadEntry entry) {
  if (position >= entries.size()) return false;
  if (entry.name.size() > kMaxName) entry.name.resize(kMaxName);
  // Takes the old size out and adds the new one, so totalBytes stays the sum over all entries.
  totalBytes = totalBytes - entries[position].bytes.size() + entry.bytes.size();
  entries[position] = std::move(entry);
  return true;
}

void PreloadGroup::remove(size_t position, size_t count) {
  if (position >= entries.size()) return;
  // Clamps count so a range past the end stops at the end: with 5 entries, remove(3, 10) removes
  // 2.
  count = std::min(count, entries.size() - position);
  for (size_t i = position; i < position + count; ++i) totalBytes -= entries[i].bytes.size();
  auto first = entries.begin() + static_cast<ptrdiff_t>(position);
  entries.erase(first, first + static_cast<ptrdiff_t>(count));
}

ResourceStore::ResourceStore(ProcessState& processState, MessageSink& sink,
                             const GameConfiguration& configuration)
    : process(processState), messages(sink), config(configuration) {}

// The data directory wins when set; otherwise the game directory is used.
std::string_view currentDataDirectory(const ResourceStore& store) {
  return store.process.dataDirectory.empty() ? std::string_view(store.process.gameDirectory)
                                             : std::string_view(store.process.dataDirectory);
}

// An unresolvable name becomes an empty path, which findLoose treats as not found.
fs::path toNativePath(ResourceStore& store, std::string_view systemPath) {
  auto native = store.disk.toNative(store.process, systemPath, currentDataDirectory(store));
  return native.value_or(fs::path());
}

namespace {

// Missing paths and directories count as not found; the kind is derived from the name only on
// request.
int findLoose(ResourceStore& store, std::string_view name, LookupRecord& record, bool wantKind) {
  if (name.empty()) return 0;
  fs::path native = toNativePath(store, name);
  std::error_code ec;
  if (native.empty() || !fs::exists(native, ec) || fs::is_directory(native, ec)) return 0;
  record.source = ResourceSource::LooseFile;
  record.loosePath = native;
  record.kind = wantKind ? static_cast<uint8_t>(kindFromName(name)) : 0;
  return 1;
}

// Linear, case-insensitive scan in which the first matching name wins.
int findInLink(ResourceStore& store, std::string_view name, LookupRecord& record) {
  const auto& table = store.compilerLink;
  for (size_t i = 0; i < table.size(); ++i)
    if (sjis::equalsIgnoreCase(table[i].name, name)) {
      record.source = ResourceSource::CompilerLink;
      record.linkIndex = static_cast<uint32_t>(i);
      return 1;
    }
  return 0;
}

// 1 found, 0 not found, -2 an archive could not be opened.
int findInPacks(ResourceStore& store, std::string_view name, LookupRecord& record) {
  const PackIndex& packs = store.packs;
  auto candidates = packs.candidates(murmurHash2(name));
  // Several entries can share a hash, so each candidate's name is reread from its archive and
  // compared with sjis::equalsIgnoreCase.
  for (const PackEntryRef& entry : candidates) {
    if (entry.disabled) continue;
    const PackArchive& archive = packs.archives()[entry.archive];
    FileReader file;
    if (!file.open(archive.native)) return -2;
    // lengthBytePosition points at the record's encoded length byte; the name bytes and then the
    // kind byte follow it.
    uint64_t at = archive.base + entry.lengthBytePosition;
    uint8_t storedLength = 0;
    if (!file.readAt(at, &storedLength, 1)) return -2;
    uint8_t length = pack::decodeNameLength(storedLength);
    std::vector<uint8_t> stored;
    uint8_t kind = 0;
    if (!file.readAt(at + 1, stored, length) || !file.readAt(at + 1 + length, &kind, 1)) return -2;
    if (!sjis::equalsIgnoreCase(pack::decodeName(stored), name)) continue;
    record.source = ResourceSource::Pack;
    record.kind = kind;
    // The entry number is the offset of this entry within the sorted entry vector.
    record.packEntry = static_cast<uint32_t>(&entry - packs.entries().data());
    record.packArchive = entry.archive;
    // Skips the length byte, the name and the kind byte to land on the 21 field bytes that
    // readPackEntry parses; a 10-byte name at position 100 gives 112.
    record.packPosition = entry.lengthBytePosition + 1 + length + 1;
    return 1;
  }
  return 0;
}

}  // namespace

int locateResource(ResourceStore& store, std::string_view name, LookupRecord& record,
                   bool wantKind) {
  // Results: 1 loose file, 3 compiler link, 2 pack, 0 not found, -2 archive unreadable; the record
  // is reset first so no fields from an earlier lookup stay behind.
  record = LookupRecord{};
  // Either of the two search orders gives the same answer because the loose file is
  // tried first in both, so one order serves.
  if (findLoose(store, name, record, wantKind)) return 1;
  if (findInLink(store, name, record)) return 3;
  int packed = findInPacks(store, name, record);
  if (packed < 0) return -2;
  if (packed) return 2;
  return 0;
}

int readResource(ResourceStore& store, const LookupRecord& record, std::string_view name,
                 ResourceBuffer& buffer) {
  switch (record.source) {
    case ResourceSource::LooseFile: {
      FileReader file;
      if (!file.open(record.loosePath)) {
        store.messages.report(msg::kCannotRead, true, {std::string(name)});
        return -3;
      }
      // Files over 4 GiB are refused as out of memory before any allocation.
      if (file.size() > UINT32_MAX) {
        store.messages.report(msg::kOutOfMemoryReading, true, {std::string(name)});
        return -3;
      }
      if (!allocate(store, buffer.bytes, static_cast<size_t>(file.size()), name)) return -3;
      if (!file.readAt(0, buffer.bytes.data(), buffer.bytes.size())) return -3;
      return 0;
    }
    case ResourceSource::Pack:
      return readPackEntry(store, record, name, buffer);
    case ResourceSource::CompilerLink: {
      const auto& table = store.compilerLink;
      if (record.linkIndex >= table.size()) return -3;
      const auto& entry = table[record.linkIndex];
      if (!allocate(store, buffer.bytes, entry.bytes.size(), name)) return -3;
      std::copy(entry.bytes.begin(), entry.bytes.end(), buffer.bytes.begin());
      return 0;
    }
    case ResourceSource::Preload: {
      // Only four preload groups exist, so higher group numbers give -3.
      if (record.preloadGroup >= 4) return -3;
      const auto& group = store.preload[record.preloadGroup];
      if (record.preloadIndex >= group.entries.size()) return -3;
      const auto& entry = group.entries[record.preloadIndex];
      if (!allocate(store, buffer.bytes, entry.bytes.size(), name)) return -3;
      std::copy(entry.bytes.begin(), entry.bytes.end(), buffer.bytes.begin());
      return 0;
    }
    case ResourceSource::None:
      break;
  }
  return -3;
}

int readPackEntry(ResourceStore& store, const LookupRecord& record, std::string_view name,
                  ResourceBuffer& buffer) {
  const PackIndex& packs = store.packs;
  // Returns 0 on success, -3 for open, format or allocation failures, and -2 after a damage or
  // inflate report.
  if (record.packArchive >= packs.archives().size()) return -3;
  const PackArchive& archive = packs.archives()[record.packArchive];
  const std::string archiveText = packs.messagePath(store.process, archive);
  auto damaged = [&] {
    store.messages.report(msg::kDamagedPackEntry, true, {archiveText, std::string(name)});
    buffer.bytes.clear();
    return -2;
  };
  FileReader file;
  if (!file.open(archive.native)) {
    store.messages.report(msg::kPackOpenFailed, true, {archiveText});
    return -3;
  }
  std::array<uint8_t, pack::kEntryFieldBytes> fieldBytes{};
  if (!file.readAt(archive.base + record.packPosition, fieldBytes.data(), fieldBytes.size()))
    return damaged();
  const pack::EntryFields fields = pack::parseEntryFields(fieldBytes);
  // Only stored (0) and zlib (1) entries can be read.
  if (fields.compression > 1) {
    store.messages.report(msg::kPackOpenFailed, true, {archiveText});
    return -3;
  }
  const bool zlib = fields.compression == 1;
  // For a stored entry the unpacked size is the number of bytes to read.
  const uint32_t storedCount = zlib ? fields.storedSize : fields.unpackedSize;
  const uint64_t dataAt = archive.base + fields.dataOffset;
  // The bounds are checked one at a time, so that neither base + offset nor offset + count can
  // wrap around the file size.
  if (fields.dataOffset > file.size() || dataAt > file.size() || storedCount > file.size() - dataAt)
    return damaged();
  // Example: 100 stored bytes allow at most 100 × 1032 + 1024 = 104224 unpacked bytes.
  if (zlib && fields.unpackedSize > uint64_t{fields.storedSize} * kMaxInflateRatio + 1024)
    return damaged();

  // The repair record that follows the stored bytes; read only when needed.
  auto readRepairRecord = [&](std::vector<uint8_t>& repair) {
    uint64_t at = dataAt + storedCount;
    uint8_t sizeBytes[4];
    if (!file.readAt(at, sizeBytes, 4)) return;
    uint32_t paritySize =
        sizeBytes[0] | sizeBytes[1] << 8 | sizeBytes[2] << 16 | uint32_t{sizeBytes[3]} << 24;
    // Only a parity size of 1024 fetches the full record; any other value fetches just the 4
    // bytes, which verifyAndRepair refuses.
    size_t want =
        paritySize == pack::kRepairBlock ? pack::repairRecordSize(paritySize, storedCount) : 4;
    // If the full record cannot be read, the first 4 bytes are fetched instead, so verifyAndRepair
    // sees a record it refuses rather than a partial one.
    if (!file.readAt(at, repair, want)) file.readAt(at, repair, 4);
  };

  if (!allocate(store, buffer.bytes, fields.unpackedSize, name)) return -3;
  if (!zlib) {
    if (!file.readAt(dataAt, buffer.bytes.data(), storedCount)) return damaged();
    // For stored entries the buffer holds exactly the stored bytes, so the hash can be taken
    // straight over it.
    if (murmurHash2(buffer.bytes.data(), buffer.bytes.size()) == fields.checksum) return 0;
    std::vector<uint8_t> repair;
    readRepairRecord(repair);
    // The repair works in place on buffer.bytes, so the caller gets the repaired data.
    if (pack::verifyAndRepair(buffer.bytes, fields.checksum, repair) < 0) return damaged();
    return 0;
  }

  std::vector<uint8_t> stream;
  if (!allocate(store, stream, storedCount, name)) return -3;
  if (!file.readAt(dataAt, stream.data(), storedCount)) return damaged();
  // There are at most two inflate attempts: one on the bytes as read, and one after the compressed
  // stream has been repaired following a data error.
  for (int attempt = 0;; ++attempt) {
    uint32_t produced = fields.unpackedSize;
    int rc = codecs::zlibUncompress(buffer.bytes.data(), produced, stream.data(), storedCount);
    if (rc == codecs::kZlibOk) {
      // A stream that ends early leaves the rest unwritten: keep only what it produced.
      buffer.bytes.resize(produced);
      return 0;
    }
    if (rc == codecs::kZlibBufferError) {
      store.messages.report(msg::kInflateBuffer, true, {std::string(name)});
      buffer.bytes.clear();
      return -2;
    }
    if (rc != codecs::kZlibDataError) {
      store.messages.report(msg::kInflateFailed, true, {std::string(name)});
      buffer.bytes.clear();
      return -2;
    }
    // A second data error means the repair did not help.
    if (attempt == 1) return damaged();
    std::vector<uint8_t> repair;
    readRepairRecord(repair);
    // If the stream's hash already matches, verifyAndRepair returns 0 and changes nothing, so the
    // retry fails the same way and ends as damaged.
    if (pack::verifyAndRepair(stream, fields.checksum, repair) < 0) return damaged();
  }
}

// Example: "bg/../img/a.PNG" with object directory "Data\Obj" gives "data\obj\img\a.png". A
// leading "/" drops the object directory, and ".." above the root is dropped without an error.
std::string normaliseDataName(std::string_view name, std::string_view objectDirectory) {
  std::string text(name);
  sjis::toSlashes(text);
  std::vector<std::string> parts;
  auto push = [&](std::string_view path) {
    std::string part;
    auto flush = [&] {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    };
    for (size_t i = 0; i < path.size();) {
      // Steps over whole CP932 characters, so a trail byte equal to '/' is not taken as a
      // separator.
      size_t n = sjis::charLength(path, i);
      if (n == 1 && path[i] == '/')
        flush();
      else
        part.append(path.substr(i, n));
      i += n;
    }
    flush();
  };
  if (text.empty() || text[0] != '/') {
    std::string dir(objectDirectory);
    sjis::toSlashes(dir);
    push(dir);
  }
  push(text);
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out.push_back('\\');
    out += part;
  }
  sjis::lowerAscii(out);
  return out;
}

int locateWithExtensions(ResourceStore& store, LookupRecord& record, std::string& name,
                         ExtensionMode mode, std::string_view objectDirectory) {
  name = normaliseDataName(name, objectDirectory);
  // Converts locateResource's results to this function's own: 0 found, 1 not found, -1 error.
  auto tryName = [&](const std::string& candidate) {
    int rc = locateResource(store, candidate, record, true);
    if (rc < 0) return -1;
    return rc > 0 ? 0 : 1;
  };
  // ".vcg" is looked up as given too: without it a loose or packed .vcg file (as the
  // tool writes them) could never be named, since no extension slot stands for it.
  static constexpr std::string_view kImageGiven[] = {".bmp", ".png",  ".jpg", ".gif",
                                                     ".psb", ".webp", ".vcg"};
  static constexpr std::string_view kImageSlots[] = {"",     ".png", ".bmp", ".jpg",
                                                     ".gif", ".psb", ".webp"};
  static constexpr std::string_view kSoundGiven[] = {".wav", ".ogg"};
  static constexpr std::string_view kSoundSlots[] = {"", ".ogg", ".wav"};
  auto search = [&](std::span<const std::string_view> given,
                    std::span<const std::string_view> slots, std::span<const uint8_t> order) {
    // A name that already ends in a known extension is tried only as given, with no extension
    // appended.
    for (auto extension : given)
      if (endsWithIgnoreCase(name, extension)) return tryName(name);
    // The configured order lists slot codes, skipping 0 and codes out of range. With order {1, 2},
    // an image is tried as name + ".png" and then name + ".bmp", and the first hit is written back
    // into name.
    for (uint8_t code : order) {
      if (code == 0 || code >= slots.size()) continue;
      std::string candidate = name + std::string(slots[code]);
      int rc = tryName(candidate);
      if (rc != 1) {
        if (rc == 0) name = candidate;
        return rc;
      }
    }
    return 1;
  };
  const auto& game = store.config;
  switch (mode) {
    case ExtensionMode::Image:
      return search(kImageGiven, kImageSlots, game.imageExtensions);
    case ExtensionMode::Sound:
      return search(kSoundGiven, kSoundSlots, game.soundExtensions);
    case ExtensionMode::Exact:
      break;
  }
  // Exact mode tries the normalised name alone.
  return tryName(name);
}

int loadResourceFile(ResourceStore& store, std::string_view name, ResourceBuffer& buffer) {
  LookupRecord record;
  int found = locateResource(store, name, record, false);
  if (found == 0) {
    store.messages.report(msg::kFileNotFound, true, {std::string(name)});
    return -1;
  }
  if (found == -1) {
    store.messages.report(msg::kCannotRead, true, {std::string(name)});
    return -1;
  }
  // An archive that could not be opened (-2) is reported as a pack open failure.
  if (found < 0) {
    store.messages.report(msg::kPackOpenFailed, true, {std::string(name)});
    return -1;
  }
  // readResource has already reported its own failure; any non-zero result becomes -1 here.
  return readResource(store, record, name, buffer) == 0 ? 0 : -1;
}

int checkAppendedBlock(ResourceStore& store, const fs::path& executable) {
  store.executableNative = executable;
  store.appended = readExecutableTrailer(store.executableNative);
  // The trailer's title code replaces the process value only when it is non-empty.
  if (!store.appended.titleCode.empty()) store.process.titleCode = store.appended.titleCode;
  // A present trailer puts the process into packaged and release mode; openArchives relies on
  // packaged mode to register the embedded archive instead of scanning folders.
  if (store.appended.present) {
    store.process.packagedMode = true;
    store.process.releaseMode = true;
    store.process.screenSaverMode = store.appended.screenSaverWord != 0;
  }
  return 0;
}

int openPackArchives(ResourceStore& store) {
  return store.packs.openArchives(store);
}

}  // namespace vx::resources
