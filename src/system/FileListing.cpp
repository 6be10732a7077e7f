/*
 * Builds capped name lists for scripts from a directory or from the indexes of pack archives.
 * Listing::add enforces the cap and tells callers when to stop. listDirectory sorts before adding,
 * so the same names survive the cap on every run, while listPackEntries adds in archive and index
 * order, skipping names it has already seen.
 */
#include "system/FileListing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "base/ByteReader.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "resources/FileLayer.h"
#include "resources/PackFormat.h"

namespace vx::system {

namespace fs = std::filesystem;

namespace {
constexpr size_t kComparedCharacters = 9;
constexpr size_t kPackHeaderBytes = 16;
}  // namespace

bool Listing::add(std::string name) {
  if (reachedLimit) return false;
  names.push_back(std::move(name));
  // The name that reaches kMaxNames is still kept, but the call returns false so callers stop.
  if (names.size() >= kMaxNames) reachedLimit = true;
  return !reachedLimit;
}

std::string limitBoxText() {
  char text[128];
  std::snprintf(text, sizeof text, "リストが %d 個に達しました. 取得を中断します。",
                static_cast<int>(Listing::kMaxNames));
  return sjis::fromUtf8(text).value_or(text);
}

Listing listDirectory(const fs::path& folder, std::string_view extension, bool withFolders) {
  std::vector<std::string> found;
  std::string suffix = "." + std::string(extension);
  std::error_code error;
  // An error from the iterator ends the walk quietly, keeping whatever was found.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string utf8 = it->path().filename().string();
    std::string name = sjis::fromUtf8(utf8).value_or(utf8);
    bool isFolder = it->is_directory(error);
    if (isFolder) {
      if (withFolders) found.push_back(name + "/");
      continue;
    }
    // The name must be longer than the suffix, so a file named just ".txt" does not match the
    // extension "txt".
    bool matches = extension.empty() ||
                   (name.size() > suffix.size() &&
                    sjis::equalsIgnoreCase(
                        std::string_view(name).substr(name.size() - suffix.size()), suffix));
    if (matches) found.push_back(std::move(name));
  }
  // The disk gives no order of its own; a sorted list is the same on every run.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return sjis::lowerAsciiCopy(a) < sjis::lowerAsciiCopy(b);
  });
  Listing listing;
  for (std::string& name : found)
    if (!listing.add(std::move(name))) break;
  return listing;
}

bool packNameMatches(std::string_view name, std::string_view prefix) {
  // The first 9 characters of each side must be equal, ignoring case; e.g. prefix "abcdefghijk"
  // matches "ABCDEFGHIxyz", but prefix "abc" does not match "abcdef".
  return sjis::equalsIgnoreCase(name.substr(0, std::min(name.size(), kComparedCharacters)),
                                prefix.substr(0, std::min(prefix.size(), kComparedCharacters)));
}

Result<Listing> listPackEntries(const resources::PackIndex& packs, const ProcessState& process,
                                std::string_view prefix) {
  Listing listing;
  std::unordered_set<std::string> seen;
  for (const resources::PackArchive& archive : packs.archives()) {
    // One failure value, naming this archive, serves every read error below.
    Failure unreadable(msg::kPackOpenFailed, {packs.messagePath(process, archive)});
    resources::FileReader file;
    uint8_t header[kPackHeaderBytes];
    if (!file.open(archive.native) || !file.readAt(archive.base, header, sizeof header))
      return unreadable;
    ByteReader r(header, sizeof header);
    r.bytes(4);  // the magic, checked when the archive was registered
    r.u32();     // version
    const uint32_t count = r.u32();
    const uint32_t indexSize = r.u32();
    std::vector<uint8_t> index;
    // The index follows the fixed-size header at the archive's base offset.
    if (!file.readAt(archive.base + resources::pack::kHeaderSize, index, indexSize))
      return unreadable;
    bool full = false;
    bool walked =
        resources::pack::walkIndex(index, count, [&](const resources::pack::IndexRecord& record) {
          if (full || !packNameMatches(record.name, prefix)) return;
          // Names are deduplicated case-insensitively across all archives, so the first archive
          // that lists a name supplies it.
          if (!seen.insert(sjis::lowerAsciiCopy(record.name)).second) return;
          // Once the cap is reached, the walk still visits the remaining records but adds none,
          // and the break below skips later archives.
          full = !listing.add(record.name);
        });
    if (!walked) return unreadable;
    if (full) break;
  }
  return listing;
}

}  // namespace vx::system
