/*
 * Resolves engine path texts against the disk one component at a time, and provides range-checked
 * file reads. toNative picks a starting directory and passes the rest to resolveFrom. resolveFrom
 * converts each part from CP932 and asks findComponent for its real spelling while parts still
 * exist. findComponent keeps one listing per directory in a mutex-guarded cache.
 */
#include "resources/FileLayer.h"

#include <chrono>
#include <cstdio>

#include "base/ProcessState.h"
#include "base/ShiftJis.h"

namespace vx::resources {

namespace fs = std::filesystem;

namespace {

// Only A to Z change; every other byte, including those of CP932 double-byte characters, stays.
std::string foldAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Splits a CP932 path text at "\" and "/" (never inside a double-byte character).
std::vector<std::string> splitComponents(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (size_t i = 0; i < text.size();) {
    size_t n = sjis::charLength(text, i);
    if (n == 1 && (text[i] == '\\' || text[i] == '/')) {
      // Empty parts are dropped, so "a\\b", "\a\b" and "a\b\" all give the two parts a and b.
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.append(text.substr(i, n));
    }
    i += n;
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool isAbsolute(std::string_view text) {
  if (!text.empty() && (text[0] == '\\' || text[0] == '/')) return true;
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

std::string_view dropDrive(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':') return text.substr(2);
  return text;
}

}  // namespace

std::optional<std::string> DiskPathMap::findComponent(const fs::path& directory,
                                                      const std::string& utf8Name) {
  // The exact spelling is tried first, so a correctly cased name costs no directory listing.
  std::error_code ec;
  if (fs::exists(directory / utf8Name, ec)) return utf8Name;
  auto stamp = fs::last_write_time(directory, ec);
  if (ec) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Listings are keyed by the directory's native string; the lock is held while listing, so
  // lookups in every other directory wait too.
  auto& listing = cache_[directory.string()];
  auto list = [&] {
    listing.byFoldedName.clear();
    listing.stamp = stamp;
    listing.listedAt = fs::file_time_type::clock::now();
    std::error_code listError;
    for (fs::directory_iterator it(directory, listError), end; !listError && it != end;
         it.increment(listError)) {
      std::string real = it->path().filename().string();
      // The first spelling in byte order wins when two entries differ only in case.
      auto [slot, inserted] = listing.byFoldedName.emplace(foldAscii(real), real);
      if (!inserted && real < slot->second) slot->second = real;
    }
  };
  if (!listing.valid || listing.stamp != stamp) {
    list();
    listing.valid = true;
  }
  const std::string folded = foldAscii(utf8Name);
  auto hit = listing.byFoldedName.find(folded);
  // A change within the file system's timestamp resolution leaves the stamp unchanged;
  // a miss on a listing taken soon after the last change therefore lists again.
  if (hit == listing.byFoldedName.end() && listing.listedAt - stamp < std::chrono::seconds(2)) {
    // Example: a change stamped 10:00:00 and listed at 10:00:01 is under two seconds old, so a
    // miss lists once more.
    list();
    hit = listing.byFoldedName.find(folded);
  }
  if (hit == listing.byFoldedName.end()) return std::nullopt;
  return hit->second;
}

std::optional<fs::path> DiskPathMap::resolveFrom(fs::path result, std::string_view rest) {
  bool existing = true;
  for (const auto& component : splitComponents(rest)) {
    if (component == ".") continue;
    if (component == "..") {
      result = result.parent_path();
      continue;
    }
    auto utf8 = sjis::toUtf8(component);
    if (!utf8) return std::nullopt;
    if (existing) {
      if (auto real = findComponent(result, *utf8)) {
        result /= *real;
        continue;
      }
      // Once one component is missing, the ones after it cannot exist on disk, so they are
      // appended as given without further lookups.
      existing = false;
    }
    result /= *utf8;
  }
  return result;
}

std::optional<fs::path> DiskPathMap::toNative(const ProcessState& process,
                                              std::string_view systemPath,
                                              std::string_view currentDirectory) {
  auto startsWithIgnoreCase = [](std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.size() >= prefix.size() &&
           sjis::equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
  };
  auto resolveAbsolute = [&](std::string_view text) -> std::optional<fs::path> {
    // Example: with game directory "c:\game\", the text "C:\Game\Data\a.png" continues from the
    // native game directory with "Data\a.png".
    if (startsWithIgnoreCase(text, process.gameDirectory) && !process.gameDirectoryNative.empty())
      return resolveFrom(process.gameDirectoryNative, text.substr(process.gameDirectory.size()));
    // Other absolute texts lose their drive and resolve from the root, so "d:\x" looks up x under
    // "/".
    return resolveFrom("/", dropDrive(text));
  };
  if (isAbsolute(systemPath)) return resolveAbsolute(systemPath);

  if (currentDirectory.empty()) currentDirectory = process.gameDirectory;
  // The current directory is resolved first. An absolute one is resolved as above; a relative one
  // is taken from the native game directory, or from the working directory when that is unset.
  std::optional<fs::path> base;
  if (isAbsolute(currentDirectory))
    base = resolveAbsolute(currentDirectory);
  else if (!process.gameDirectoryNative.empty())
    base = resolveFrom(process.gameDirectoryNative, currentDirectory);
  else
    base = resolveFrom(fs::current_path(), currentDirectory);
  if (!base) return std::nullopt;
  return resolveFrom(*base, systemPath);
}

void DiskPathMap::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

std::string systemFormOfDirectory(const fs::path& native) {
  std::string utf8 = native.lexically_normal().string();
  std::string text = sjis::fromUtf8(utf8).value_or(utf8);
  sjis::lowerAscii(text);
  sjis::toBackslashes(text);
  if (text.empty() || text.back() != '\\') text.push_back('\\');
  return text;
}

FileReader::~FileReader() {
  if (file_) std::fclose(file_);
}

bool FileReader::open(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  // The size is taken once, at open; every later range is checked against it, so growth of the
  // file after that is not seen.
  auto size = fs::file_size(path, ec);
  if (ec) return false;
  size_ = size;
  open_ = true;
  return true;
}

bool FileReader::readAt(uint64_t offset, void* out, size_t count) {
  // The check is written as count > size_ - offset so that offset plus count cannot overflow: with
  // size 100, offset 90 and count 20, 20 > 10 rejects it.
  if (!open_ || offset > size_ || count > size_ - offset) return false;
  if (count == 0) return true;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file_) == count;
}

bool FileReader::readAt(uint64_t offset, std::vector<uint8_t>& out, size_t count) {
  if (!open_ || offset > size_ || count > size_ - offset) return false;
  // The vector is resized only after the range check, so a rejected range leaves it unchanged.
  out.resize(count);
  return readAt(offset, out.data(), count);
}

std::optional<std::vector<uint8_t>> readFilePrefix(const fs::path& path, size_t maxBytes) {
  FileReader reader;
  if (!reader.open(path)) return std::nullopt;
  std::vector<uint8_t> bytes;
  size_t count = static_cast<size_t>(std::min<uint64_t>(reader.size(), maxBytes));
  if (!reader.readAt(0, bytes, count)) return std::nullopt;
  return bytes;
}

}  // namespace vx::resources
