// The listings of SYSTEM_COMMAND 21 (a folder) and 24 (the pack archives' entry names).
// Both fill one list of at most 8,192 names; reaching the limit stops the listing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Failure.h"
#include "resources/PackIndex.h"

namespace vx::system {

struct Listing {
  static constexpr size_t kMaxNames = 8192;
  std::vector<std::string> names;  // CP932
  // True when the list reached kMaxNames and the listing stopped there.
  bool reachedLimit = false;

  // Appends a name; false once the list is full (the caller stops).
  bool add(std::string name);
};

// The box shown (once) when a listing reaches the limit.
std::string limitBoxText();

// Every entry of `folder` except "." and "..": files whose names end in "." +
// `extension` (any ASCII case; all files when it is empty), folders too when
// `withFolders`, a folder's name followed by "/". Names in CP932, sorted.
Listing listDirectory(const std::filesystem::path& folder, std::string_view extension,
                      bool withFolders);

// The entry names of the archives, in archive and index order, that agree with
// `prefix` in their first 9 characters ignoring ASCII case (a shorter prefix must
// equal the whole name); a name already listed (ignoring case) is skipped. An archive
// that cannot be read is message 901040 with its path text.
Result<Listing> listPackEntries(const resources::PackIndex& packs, const ProcessState& process,
                                std::string_view prefix);

// The comparison of listPackEntries.
bool packNameMatches(std::string_view name, std::string_view prefix);

}  // namespace vx::system
