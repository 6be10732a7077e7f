// The resource store: finds a data name among the loose files, the compiler-link
// table and the pack archives (in that order) and loads the bytes of the first hit.
// Every data file the engine reads after start-up arrives through these functions.
//
// Thread safety: lookups and loads may run on the main and the sound thread at once;
// they share only read-only tables and the disk-name cache (which locks itself).
// The compiler-link table and the pack index are filled during start-up only; the
// preload groups change only through the preload command on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "resources/DataKind.h"
#include "resources/ExecutableTrailer.h"
#include "resources/FileLayer.h"
#include "resources/PackIndex.h"
#include "resources/Settings.h"

namespace vx {
class MessageSink;
struct ProcessState;
}  // namespace vx

namespace vx::resources {

enum class ResourceSource : uint8_t {
  None = 0,
  LooseFile = 1,
  Pack = 2,
  CompilerLink = 3,
  Preload = 4
};

// One request's lookup result, filled by locateResource and read by readResource.
struct LookupRecord {
  ResourceSource source = ResourceSource::None;
  uint8_t kind = 0;
  uint32_t packEntry = 0;
  uint32_t packArchive = 0;
  uint64_t packPosition = 0;  // just after the entry's kind byte, relative to the base
  uint32_t linkIndex = 0;
  uint8_t preloadGroup = 0;
  uint32_t preloadIndex = 0;
  std::filesystem::path loosePath;  // the real file for source 1
};

// What a load returns; the caller owns it.
struct ResourceBuffer {
  std::vector<uint8_t> bytes;
  uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
};

struct NamedBytes {
  std::string name;  // CP932 data name ("vxbin\vxt00000.vbn")
  std::vector<uint8_t> bytes;
};

struct PreloadEntry {
  std::string name;
  std::vector<uint8_t> bytes;
  uint8_t kind = 0;
};

struct PreloadGroup {
  static constexpr size_t kMaxEntries = 512;
  static constexpr size_t kMaxName = 260;
  std::vector<PreloadEntry> entries;
  uint64_t totalBytes = 0;

  // Inserts at `position` (clamped to the end); false when the group is full.
  bool insert(size_t position, PreloadEntry entry);
  // Replaces the entry at `position`; false when there is none.
  bool replace(size_t position, PreloadEntry entry);
  // Removes `count` entries from `position`, shifting the later ones down.
  void remove(size_t position, size_t count = 1);
};

// Built from the process's directories and modes (filled in during start-up), the
// game's configuration (its extension lists) and the sink that failures are reported
// to. The sound thread, the save code and the tools use it without an engine.
class ResourceStore {
 public:
  ResourceStore(ProcessState& process, MessageSink& messages, const GameConfiguration& config);
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  // Directories and modes; opening the packs may switch on release mode and reading
  // the trailer sets the packaged modes and the title code.
  ProcessState& process;
  MessageSink& messages;
  const GameConfiguration& config;

  DiskPathMap disk;
  PackIndex packs;
  // The compiled files handed over by the compiler link (development mode); tests fill
  // it directly.
  std::vector<NamedBytes> compilerLink;
  std::array<PreloadGroup, 4> preload;
  // The appended block of a packaged executable and the executable's real path.
  AppendedBlock appended;
  std::filesystem::path executableNative;
};

// Where relative data names start: the data directory once the compiler link set it,
// else the game directory.
std::string_view currentDataDirectory(const ResourceStore& store);

// Maps a path text onto the disk through the store's file layer (see DiskPathMap).
std::filesystem::path toNativePath(ResourceStore& store, std::string_view systemPath);

// LocateResource: 1 ... 3 (the ResourceSource) when found, 0 when not, -2 when an
// archive could not be opened during the search. wantKind: derive the kind byte of
// loose files from the extension.
int locateResource(ResourceStore& store, std::string_view name, LookupRecord& record,
                   bool wantKind = true);
// ReadResource: 0, -2 (damaged pack entry) or -3 (open/read/memory failure); every
// failure has shown its (fatal) message.
int readResource(ResourceStore& store, const LookupRecord& record, std::string_view name,
                 ResourceBuffer& buffer);
// ReadPackEntry (source 2).
int readPackEntry(ResourceStore& store, const LookupRecord& record, std::string_view name,
                  ResourceBuffer& buffer);

enum class ExtensionMode : int { Image = 0, Sound = 1, Exact = 9 };
// LocateWithExtensions: normalises `name` (against `objectDirectory`, the current
// directory of the object tree, "/"-separated), tries the configured extensions and
// leaves the name that was found in `name`. 0 found, 1 not found, -1 lookup error.
int locateWithExtensions(ResourceStore& store, LookupRecord& record, std::string& name,
                         ExtensionMode mode, std::string_view objectDirectory = {});
// The path folding of LocateWithExtensions step 1, exposed for tests.
std::string normaliseDataName(std::string_view name, std::string_view objectDirectory);

// LoadResourceFile: the loader pattern (104060 not found, 104010 lookup failure,
// 901040 archive failure; all fatal). 0, or -1 after a message.
int loadResourceFile(ResourceStore& store, std::string_view name, ResourceBuffer& buffer);

// Reads the trailer of the running executable (entry step 6): sets packaged, release
// and screen-saver mode and the title code. Returns 0.
int checkAppendedBlock(ResourceStore& store, const std::filesystem::path& executable);
// OpenPackArchives (start-up step 13): 0, or -1 after a message.
int openPackArchives(ResourceStore& store);

}  // namespace vx::resources
