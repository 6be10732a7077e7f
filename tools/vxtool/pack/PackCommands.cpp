/*
 * Implements the pack archive commands. pack, list, unpack and bundle work on archive files
 * directly, through PackWriter and the archive reader. find and cat instead open a game directory
 * as the player's resource store and look names up there. Every command first runs parse over its
 * arguments; it returns usage's 2 on bad syntax, 1 on any other failure and 0 on success. Names
 * are Shift-JIS (CP932) bytes inside archives and UTF-8 on the command line and on disk.
 */
#include "vxtool/pack/PackCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "base/ShiftJis.h"
#include "messages/LineMessageSink.h"
#include "resources/DirectoryStore.h"
#include "resources/ExecutableTrailer.h"
#include "resources/PackWriter.h"
#include "resources/ResourceStore.h"
#include "vxtool/pack/PackArchiveReader.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Positional arguments and "-o PATH" / flags, in any order.
struct Parsed {
  std::vector<std::string> positional;
  std::string output;
  bool store = false;
  int zlibLevel = 6;
  bool noRepair = false;
  std::string title;
  std::string player;
  // Cleared by an unknown dash word, a flag missing its value, or a bad zlib level.
  bool ok = true;
};

Parsed parse(const Arguments& arguments) {
  Parsed p;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Takes the following argument and moves i past it. At the end of the list it fails the parse
    // and yields an empty string, so a trailing "-o" leaves output empty.
    auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) {
        p.ok = false;
        return {};
      }
      return arguments[++i];
    };
    if (a == "-o")
      p.output = value();
    else if (a == "--store")
      p.store = true;
    else if (a == "--zlib") {
      std::string level = value();
      // Only a single digit 0 to 9 is accepted: "--zlib 10" or "--zlib x" gives -1 and fails the
      // parse.
      p.zlibLevel = level.size() == 1 && level[0] >= '0' && level[0] <= '9' ? level[0] - '0' : -1;
      if (p.zlibLevel < 0) p.ok = false;
    } else if (a == "--no-repair")
      p.noRepair = true;
    else if (a == "--title")
      p.title = value();
    else if (a == "--player")
      p.player = value();
    else if (a.size() > 1 && a[0] == '-')
      p.ok = false;
    else
      p.positional.push_back(a);
  }
  return p;
}

int usage(const char* text) {
  std::fprintf(stderr, "usage: vxtool %s\n", text);
  return 2;
}

std::vector<uint8_t> readWhole(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // The iterators read the stream buffer directly, so the stream's flags mainly show whether
  // opening failed. A file that would not open gives ok false and no bytes.
  ok = static_cast<bool>(in) || in.eof();
  return bytes;
}

bool writeWhole(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The entry name of a file below the packed folder: CP932, lower-case ASCII, "\".
std::optional<std::string> entryNameFor(const fs::path& relative) {
  // generic_string joins components with '/' on every platform. A name with characters that
  // Shift-JIS lacks gives nullopt, and pack stops.
  auto cp932 = sjis::fromUtf8(relative.generic_string());
  if (!cp932) return std::nullopt;
  return resources::packEntryName(*cp932);
}

// The player's resource store over a game directory (find, cat); its messages go to
// standard error.
struct GameSession {
  // Declared before game so it is constructed first; game's constructor receives it by reference.
  LineMessageSink messages;
  resources::DirectoryStore game;
  // Holds openPackArchives' result; findOrCat continues only when it is 0.
  int opened = -1;

  explicit GameSession(const fs::path& directory) : game(directory, messages) {
    opened = resources::openPackArchives(game.store);
  }
};

}  // namespace

int runPack(const Arguments& arguments) {
  Parsed p = parse(arguments);
  if (!p.ok || p.positional.size() != 1 || p.output.empty())
    return usage("pack DIR -o NAME.vpf [--store|--zlib LEVEL] [--no-repair]");
  fs::path root = p.positional[0];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "vxtool pack: %s is not a folder\n", root.c_str());
    return 1;
  }
  std::vector<fs::path> files;
  // Iteration stops silently at the first error and packs only what was found so far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  // Directory order is unspecified, so sorting makes the entry order the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<resources::PackSourceEntry> entries;
  for (const auto& file : files) {
    auto name = entryNameFor(file.lexically_relative(root));
    if (!name) {
      std::fprintf(stderr, "vxtool pack: %s has no Shift-JIS name\n", file.c_str());
      return 1;
    }
    bool ok = false;
    auto bytes = readWhole(file, ok);
    if (!ok) {
      std::fprintf(stderr, "vxtool pack: cannot read %s\n", file.c_str());
      return 1;
    }
    entries.push_back({*name, std::move(bytes), std::nullopt});
  }
  resources::PackWriteOptions options;
  // --store turns compression off; zlibLevel is still passed along.
  options.compress = !p.store;
  options.zlibLevel = p.zlibLevel;
  options.repairRecords = !p.noRepair;
  std::string error;
  if (!resources::writePackArchiveFile(p.output, entries, options, &error)) {
    std::fprintf(stderr, "vxtool pack: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu entries -> %s\n", entries.size(), p.output.c_str());
  return 0;
}

int runList(const Arguments& arguments) {
  Parsed p = parse(arguments);
  if (!p.ok || p.positional.size() != 1) return usage("list NAME.vpf");
  std::string error;
  auto listing = readArchiveListing(p.positional[0], error);
  if (!listing) {
    std::fprintf(stderr, "vxtool list: %s\n", error.c_str());
    return 1;
  }
  // Prints one tab-separated line per record: name (with undecodable bytes replaced), kind,
  // compression, unpacked size and stored size.
  for (const auto& r : listing->records)
    std::printf("%s\tkind=%u\t%s\t%u\t%u\n", sjis::toUtf8Lossy(r.name).c_str(), r.kind,
                r.compression == 1   ? "zlib"
                : r.compression == 0 ? "stored"
                                     : "unknown",
                r.unpackedSize, r.storedSize);
  return 0;
}

int runUnpack(const Arguments& arguments) {
  Parsed p = parse(arguments);
  if (!p.ok || p.positional.size() != 1 || p.output.empty()) return usage("unpack NAME.vpf -o DIR");
  std::string error;
  auto listing = readArchiveListing(p.positional[0], error);
  if (!listing) {
    std::fprintf(stderr, "vxtool unpack: %s\n", error.c_str());
    return 1;
  }
  int failures = 0;
  for (const auto& r : listing->records) {
    // Unlike list, this uses the strict conversion, so a name that cannot be decoded is skipped
    // rather than written under a replaced name.
    auto utf8 = sjis::toUtf8(r.name);
    std::string relative = utf8.value_or("");
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // lexically_normal folds "..", so "a\..\..\b" becomes "../b" and is caught by the
    // first-component check below.
    fs::path target = fs::path(relative).lexically_normal();
    // Entry names come from the archive: never let one write outside the folder.
    if (!utf8 || relative.empty() || target.is_absolute() || *target.begin() == "..") {
      std::fprintf(stderr, "vxtool unpack: unsafe entry name skipped: %s\n",
                   sjis::toUtf8Lossy(r.name).c_str());
      ++failures;
      continue;
    }
    // A failed entry is counted and the loop moves on, so one damaged entry does not stop the
    // rest.
    auto bytes = readArchiveEntry(p.positional[0], r, error);
    if (!bytes) {
      std::fprintf(stderr, "vxtool unpack: %s\n", error.c_str());
      ++failures;
      continue;
    }
    fs::path out = fs::path(p.output) / target;
    std::error_code ec;
    // The error is ignored; a folder that could not be made shows up as a write failure.
    fs::create_directories(out.parent_path(), ec);
    if (!writeWhole(out, *bytes)) {
      std::fprintf(stderr, "vxtool unpack: cannot write %s\n", out.c_str());
      ++failures;
    }
  }
  // Exits 1 if any entry was skipped or failed, even when others were written.
  return failures ? 1 : 0;
}

namespace {

int findOrCat(const Arguments& arguments, bool cat) {
  Parsed p = parse(arguments);
  if (!p.ok || p.positional.size() != 2)
    return usage(cat ? "cat GAME_DIR NAME" : "find GAME_DIR NAME");
  GameSession session(p.positional[0]);
  if (session.opened != 0) return 1;
  // The store is searched with CP932 bytes and '\' separators, so "bgm/title.ogg" is looked up as
  // "bgm\title.ogg".
  auto name = sjis::fromUtf8(p.positional[1]);
  if (!name) return usage("NAME must be representable in Shift-JIS");
  std::replace(name->begin(), name->end(), '/', '\\');
  resources::LookupRecord record;
  // Results as handled below: 1 is a loose file, 2 an archive entry, 3 a compiler link, 0 not
  // found, and anything else an archive that could not be opened.
  int found = resources::locateResource(session.game.store, *name, record);
  if (!cat) {
    const auto& packs = session.game.store.packs;
    switch (found) {
      case 1:
        std::printf("loose file: %s\n", record.loosePath.c_str());
        return 0;
      case 2:
        std::printf("archive: %s (kind %u)\n",
                    sjis::toUtf8Lossy(packs.archives()[record.packArchive].path).c_str(),
                    record.kind);
        return 0;
      case 3:
        std::printf("compiler link\n");
        return 0;
      case 0: {
        std::printf("not found\n");
        // Archive names are found by the hash of their exact bytes, as the player does.
        std::string lowered = resources::packEntryName(*name);
        if (lowered != *name)
          std::printf("note: archives are searched with the exact name; the packer stores '%s'\n",
                      sjis::toUtf8Lossy(lowered).c_str());
        return 1;
      }
      default:
        std::printf("lookup failed (an archive could not be opened)\n");
        return 1;
    }
  }
  // Every positive result goes on to readResource, including a compiler link.
  if (found <= 0) {
    std::fprintf(stderr, "vxtool cat: %s not found\n", p.positional[1].c_str());
    return 1;
  }
  resources::ResourceBuffer buffer;
  if (resources::readResource(session.game.store, record, *name, buffer) != 0) return 1;
  // The bytes go to stdout raw, with no newline added.
  std::fwrite(buffer.bytes.data(), 1, buffer.bytes.size(), stdout);
  return 0;
}

fs::path defaultPlayer() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // If /proc/self/exe cannot be read, the bare name "vxplay" is used and is opened relative to the
  // current directory.
  return ec ? fs::path("vxplay") : self.parent_path() / "vxplay";
}

}  // namespace

int runFind(const Arguments& arguments) {
  return findOrCat(arguments, false);
}
int runCat(const Arguments& arguments) {
  return findOrCat(arguments, true);
}

int runBundle(const Arguments& arguments) {
  Parsed p = parse(arguments);
  if (!p.ok || p.positional.size() != 1 || p.output.empty())
    return usage("bundle GAME.vpf -o OUTPUT [--title CODE] [--player PATH]");
  fs::path player = p.player.empty() ? defaultPlayer() : fs::path(p.player);
  bool ok = false;
  auto binary = readWhole(player, ok);
  if (!ok || binary.empty()) {
    std::fprintf(stderr, "vxtool bundle: cannot read the player %s\n", player.c_str());
    return 1;
  }
  // A player that already carries a game (or a title code) keeps only its program
  // part; its title code stays unless --title gives another.
  auto existing = resources::readExecutableTrailer(player);
  // A programSize of 0, or one equal to the file's size, leaves the binary untouched.
  if (existing.programSize > 0 && existing.programSize < binary.size())
    binary.resize(static_cast<size_t>(existing.programSize));
  if (p.title.empty()) p.title = existing.titleCode;
  std::string error;
  auto archive = readWhole(p.positional[0], ok);
  // The archive is read twice: once whole, for appending, and once through readArchiveListing only
  // to check its header and index.
  if (!ok || !readArchiveListing(p.positional[0], error)) {
    std::fprintf(stderr, "vxtool bundle: %s is not a pack archive\n", p.positional[0].c_str());
    return 1;
  }
  if (p.title.size() > resources::kMaxTitleCode) return usage("--title: at most 64 bytes");
  // Built with the program's end offset, which is binary.size() after any trimming.
  auto appended = resources::buildAppendedData(binary.size(), archive, p.title);
  binary.insert(binary.end(), appended.begin(), appended.end());
  if (!writeWhole(p.output, binary)) {
    std::fprintf(stderr, "vxtool bundle: cannot write %s\n", p.output.c_str());
    return 1;
  }
  std::error_code ec;
  // Adds execute bits for owner, group and others; a failure here is ignored and the command still
  // reports success.
  fs::permissions(p.output, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  std::printf("%s\n", p.output.c_str());
  return 0;
}

}  // namespace vx::tool
