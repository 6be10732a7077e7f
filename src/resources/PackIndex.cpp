/*
 * Builds the game's combined pack index. openArchives clears all state. It then either registers
 * the archive embedded in a packaged executable, or scans the game folder and its top-level "pac"
 * folder. During the scan it holds back update1 to update9 and registers them last, in slot order.
 * registerPack checks each header, enforces the archive and entry limits and adds to total_.
 * buildIndex then rereads each header and index block and records one PackEntryRef per record. It
 * rejects repeated names, except where an update archive overrides an earlier entry, and finally
 * sorts the entries by hash so that candidates can binary-search them.
 */
#include "resources/PackIndex.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "base/AsciiCase.h"
#include "base/ByteReader.h"
#include "base/ProcessState.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "messages/MessageSink.h"
#include "platform/Platform.h"
#include "resources/DataKind.h"
#include "resources/FileLayer.h"
#include "resources/PackFormat.h"
#include "resources/ResourceStore.h"

namespace vx::resources {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndexFailedText = "パックファイルの調査に失敗しました。";
constexpr const char* kConfigurationName = "vxbin\\vxcfg.vbn";

// Only the first 16 of the 32 header bytes are read: magic, version, entry count and index size.
struct Header {
  bool magicOk = false;
  uint32_t version = 0;
  uint32_t count = 0;
  uint32_t indexSize = 0;
};

// Returns false only when 16 bytes cannot be read at base; a wrong magic is reported through
// magicOk, not through the return value.
bool readHeader(FileReader& file, uint64_t base, Header& header) {
  uint8_t bytes[16];
  if (!file.readAt(base, bytes, sizeof bytes)) return false;
  ByteReader r(bytes, sizeof bytes);
  auto magic = r.bytes(4);
  header.magicOk = std::memcmp(magic.data(), pack::kMagic.data(), 4) == 0;
  header.version = r.u32();
  header.count = r.u32();
  header.indexSize = r.u32();
  return true;
}

// Converts to CP932 where possible and keeps the UTF-8 text otherwise, then lowers ASCII letters
// so stored paths compare the way lookups do.
std::string toSystemText(const std::string& utf8) {
  std::string text = sjis::fromUtf8(utf8).value_or(utf8);
  sjis::lowerAscii(text);
  return text;
}

}  // namespace

// Example: "pac\Update3.vpf" gives file "Update3" and slot 3; "update0", "update10" and "updates"
// give 0, which means not an update.
int updateSlotOf(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  if (file.size() != 7 || !sjis::equalsIgnoreCase(file.substr(0, 6), "update")) return 0;
  char digit = file[6];
  return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// Release and packaged runs show the archive path as stored; other runs prefix it with the game
// directory.
std::string PackIndex::messagePath(const ProcessState& process, const PackArchive& archive) const {
  if (process.releaseMode || process.packagedMode) return archive.path;
  return process.gameDirectory + archive.path;
}

int PackIndex::registerPack(ResourceStore& store, PackArchive archive) {
  FileReader file;
  Header header;
  if (!file.open(archive.native) || !readHeader(file, archive.base, header)) {
    // A file too short for a header cannot be an archive; only an unopenable one is
    // an error.
    if (file.isOpen() && file.size() - std::min(file.size(), archive.base) < 16) return 0;
    // Any other open or header-read failure is fatal and returns -2, which callers can tell apart
    // from the -1 of the limit checks.
    store.messages.report(msg::kPackOpenFailed, true, {messagePath(store.process, archive)});
    return -2;
  }
  // A .vpf file with another magic is skipped without a message and returns 0, the same as a
  // registered archive.
  if (!header.magicOk) return 0;
  if (header.version < pack::kMinimumVersion) {
    store.messages.report(msg::kPackVersion, true, {messagePath(store.process, archive)});
    return -1;
  }
  // The 200000 limit applies to the running total over all archives; buildIndex later uses the
  // same total to reserve space and to bound the entry count.
  total_ += header.count;
  if (total_ > pack::kMaxEntries) {
    store.messages.report(msg::kTooManyPackEntries, true, {int64_t{pack::kMaxEntries}});
    return -1;
  }
  // At most 100 archives, which also keeps every archive number within the uint8_t
  // PackEntryRef::archive.
  if (archives_.size() >= pack::kMaxArchives) {
    store.messages.report(msg::kTooManyArchives, true, {int64_t{pack::kMaxArchives}});
    return -1;
  }
  archives_.push_back(std::move(archive));
  return 0;
}

int PackIndex::scanFolders(ResourceStore& store, const fs::path& top) {
  // Breadth first over the top folder and its "pac" folders. Within a folder the names
  // are taken in byte order so that every machine registers archives alike.
  struct Folder {
    fs::path native;
    std::string prefix;  // CP932 text prepended to file names ("" or "pac\")
    int depth;
  };
  std::deque<Folder> queue{{top, "", 0}};
  // Counts the top folder; each accepted "pac" folder adds one, up to kMaxFolders.
  size_t folders = 1;
  while (!queue.empty()) {
    Folder folder = std::move(queue.front());
    queue.pop_front();
    // Depth is checked as each folder leaves the queue; only depth 0 queues subfolders, so the
    // scan goes at most one level down.
    if (folder.depth >= kMaxDepth) {
      store.messages.report(msg::kFoldersTooDeep, true);
      return -1;
    }
    std::vector<fs::directory_entry> listing;
    std::error_code ec;
    // Iteration stops at the first error and keeps what it has gathered, so an unreadable folder
    // gives a short or empty listing rather than a failure.
    for (fs::directory_iterator it(folder.native, ec), end; !ec && it != end; it.increment(ec))
      listing.push_back(*it);
    std::sort(listing.begin(), listing.end(), [](const auto& a, const auto& b) {
      return a.path().filename() < b.path().filename();
    });
    for (const auto& item : listing) {
      std::string utf8 = item.path().filename().string();
      std::error_code typeError;
      // typeError is not checked: an entry whose type cannot be read is treated as a file and then
      // filtered by its extension.
      if (item.is_directory(typeError)) {
        // Only a "pac" folder, in any case, directly under the top folder is entered; every other
        // folder is skipped.
        if (folder.depth == 0 && sjis::equalsIgnoreCase(utf8, "pac")) {
          if (++folders > kMaxFolders) {
            store.messages.report(msg::kTooManyFolders, true);
            return -1;
          }
          queue.push_back(
              {item.path(), folder.prefix + toSystemText(utf8) + "\\", folder.depth + 1});
        }
        continue;
      }
      // Only names ending in ".vpf", in any case, are taken as archives.
      if (!endsWithIgnoreCase(utf8, ".vpf")) continue;
      PackArchive archive{folder.prefix + toSystemText(utf8), item.path(), 0};
      if (int slot = updateSlotOf(archive.path)) {
        updates_[slot] = std::move(archive);
        continue;
      }
      // Any non-zero result, including the -2 open failure, stops the scan; the message has
      // already been reported.
      if (registerPack(store, std::move(archive)) != 0) return -1;
    }
  }
  return 0;
}

int PackIndex::openArchives(ResourceStore& store) {
  // Resets every part of the state, so a second call starts from nothing instead of adding to the
  // previous index.
  archives_.clear();
  entries_.clear();
  updates_ = {};
  total_ = 0;
  // A packaged executable carries a single archive at appended.archiveBase, and no folders are
  // scanned in that case.
  if (store.process.packagedMode) {
    PackArchive embedded{store.process.executablePath, store.executableNative,
                         store.appended.archiveBase};
    if (registerPack(store, std::move(embedded)) != 0) return -1;
  } else {
    fs::path top = store.process.gameDirectoryNative.empty()
                       ? fs::current_path()
                       : fs::path(store.process.gameDirectoryNative);
    if (scanFolders(store, top) != 0) return -1;
    // Updates are registered after all regular archives and in slot order 1 to 9, so their entries
    // come after the ones they override.
    for (int slot = 1; slot <= 9; ++slot)
      if (updates_[slot] && registerPack(store, *updates_[slot]) != 0) return -1;
  }
  return buildIndex(store);
}

int PackIndex::buildIndex(ResourceStore& store) {
  entries_.clear();
  entries_.reserve(static_cast<size_t>(total_));
  // The decoded names are kept only while the index is built: the duplicate check then
  // needs no second visit to the archives, and a hash table replaces the comparison
  // with every earlier entry. The results are those of that comparison: equal hashes
  // with names equal without regard to case are duplicates.
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(total_));
  // firstWithHash gives the first entry number for a hash and nextWithHash links the rest, which
  // forms one singly linked chain per hash.
  std::unordered_map<uint32_t, uint32_t> firstWithHash;  // hash -> entry number
  firstWithHash.reserve(static_cast<size_t>(total_) * 2);
  std::vector<uint32_t> nextWithHash;  // chain of equal hashes
  nextWithHash.reserve(static_cast<size_t>(total_));
  constexpr uint32_t kNone = UINT32_MAX;

  // Appends entry at the end of the chain for its current hash, or starts the chain;
  // entries_[entry].hash must already hold the hash to file it under.
  auto link = [&](uint32_t entry) {
    auto [slot, inserted] = firstWithHash.try_emplace(entries_[entry].hash, entry);
    nextWithHash[entry] = kNone;
    if (!inserted) {
      uint32_t at = slot->second;
      while (nextWithHash[at] != kNone) at = nextWithHash[at];
      nextWithHash[at] = entry;
    }
  };
  // Removes entry from the chain of its current hash; this must run before the hash is changed, or
  // the entry would be looked for in the wrong chain.
  auto unlink = [&](uint32_t entry) {
    auto slot = firstWithHash.find(entries_[entry].hash);
    if (slot == firstWithHash.end()) return;
    if (slot->second == entry) {
      if (nextWithHash[entry] == kNone)
        firstWithHash.erase(slot);
      else
        slot->second = nextWithHash[entry];
      return;
    }
    for (uint32_t at = slot->second; nextWithHash[at] != kNone; at = nextWithHash[at])
      if (nextWithHash[at] == entry) {
        nextWithHash[at] = nextWithHash[entry];
        return;
      }
  };

  for (size_t number = 0; number < archives_.size(); ++number) {
    const PackArchive& archive = archives_[number];
    FileReader file;
    Header header;
    if (!file.open(archive.native) || !readHeader(file, archive.base, header)) {
      store.messages.report(msg::kPackOpenFailed, true, {messagePath(store.process, archive)});
      return -1;
    }
    std::vector<uint8_t> index;
    // The bytes after the header; std::min keeps the unsigned subtraction from wrapping when the
    // file is shorter than base + 32.
    uint64_t available = file.size() - std::min(file.size(), archive.base + pack::kHeaderSize);
    // The index must fit in the file, and the new records must not push the count past the total
    // seen at registration; this bounds entries_ even if a header changed between the two passes.
    bool walked = header.indexSize <= available && entries_.size() + header.count <= total_ &&
                  file.readAt(archive.base + pack::kHeaderSize, index, header.indexSize);
    // Decides the rule for a repeated name: an error in a regular archive, an override in an
    // update archive.
    const bool isUpdate = updateSlotOf(archive.path) != 0;
    bool duplicate = false;
    std::string duplicateName;
    if (walked) {
      walked = pack::walkIndex(index, header.count, [&](const pack::IndexRecord& record) {
        // Once a duplicate is found, the remaining records of this archive are ignored.
        if (duplicate) return;
        uint32_t entry = static_cast<uint32_t>(entries_.size());
        // Stores where the record's length byte sits relative to the archive base (header size
        // plus its place in the index), so lookups can reread the name later.
        entries_.push_back({record.hash, static_cast<uint8_t>(number), false,
                            pack::kHeaderSize + record.lengthBytePosition});
        names.push_back(record.name);
        nextWithHash.push_back(kNone);
        // Finding the configuration entry in any archive switches the process into release mode.
        if (sjis::equalsIgnoreCase(record.name, kConfigurationName))
          store.process.releaseMode = true;
        auto slot = firstWithHash.find(record.hash);
        if (slot != firstWithHash.end()) {
          // Walks the whole chain for this hash; following is saved first because unlink and link
          // below move earlier into another chain.
          for (uint32_t earlier = slot->second; earlier != kNone;) {
            uint32_t following = nextWithHash[earlier];
            if (sjis::equalsIgnoreCase(names[earlier], record.name)) {
              if (!isUpdate) {
                duplicate = true;
                duplicateName = record.name;
                return;
              }
              unlink(earlier);
              PackEntryRef& old = entries_[earlier];
              // The overridden entry takes hash 0 or 1, whichever differs from its own, so it
              // leaves this chain and no longer sorts among this hash's candidates; disabled
              // covers a lookup of hash 0 or 1 itself.
              old.hash = old.hash == 0 ? 1 : 0;
              old.disabled = true;
              link(earlier);
            }
            earlier = following;
          }
        }
        // The new entry joins the chain after the entries already in it.
        link(entry);
      });
    }
    // A duplicate is checked before the walk result and reported with false as the second
    // argument, unlike the other reports in this file.
    if (duplicate) {
      store.messages.report(msg::kDuplicatePackEntry, false, {duplicateName});
      return -1;
    }
    if (!walked) {
      // A truncated or malformed index, or one that does not fit the file, shows the fixed text in
      // a box after conversion to CP932.
      store.messages.showBox("", sjis::fromUtf8(kIndexFailedText).value_or(""));
      return -1;
    }
  }
  // stable_sort keeps registration order among equal hashes, so candidates lists entries of
  // earlier archives first.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const PackEntryRef& a, const PackEntryRef& b) { return a.hash < b.hash; });
  return 0;
}

// Binary search over the hash-sorted entries; only the hash of the probe matters, and an unknown
// hash gives an empty span.
std::span<const PackEntryRef> PackIndex::candidates(uint32_t hash) const {
  auto range = std::equal_range(
      entries_.begin(), entries_.end(), PackEntryRef{hash, 0, false, 0},
      [](const PackEntryRef& a, const PackEntryRef& b) { return a.hash < b.hash; });
  return {range.first, range.second};
}

}  // namespace vx::resources
