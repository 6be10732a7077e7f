// Numbered message texts: the compiled catalogue "vxbin\vxe.vbn" plus the texts
// built into the player, which win over the catalogue for their numbers and are
// the only texts available before the catalogue is loaded. The catalogue file's one
// reader and writer are here too, used by the player and by the compiler alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/MessageNumbers.h"

namespace vx {

struct CatalogueEntry {
  int32_t number;
  std::string text;  // CP932, no NUL inside
};

// The catalogue file, little-endian: 8 header bytes, the entry count, 4 unused bytes,
// then each entry's number followed by its NUL-terminated text.
inline constexpr std::string_view kCatalogueSignature = "VXMSG001";
inline constexpr size_t kMaxCatalogueEntries = 256;  // the player keeps no more

std::vector<uint8_t> encodeCatalogue(std::span<const CatalogueEntry> entries);
// The entries of a catalogue image, or nullopt when it is damaged: too short, a count
// above 256 or negative, or an entry running past the end. The header bytes are not
// checked, so a catalogue made by another writer still loads.
std::optional<std::vector<CatalogueEntry>> decodeCatalogue(std::span<const uint8_t> image);

class MessageCatalogue {
 public:
  static constexpr int kLicenceNotice = msg::kLicenceNotice;

  MessageCatalogue();

  // Takes the entries of a catalogue image. Returns false (and keeps the current
  // entries) when the image is damaged (see decodeCatalogue).
  bool load(std::span<const uint8_t> image);
  size_t size() const { return entries_.size(); }

  // The CP932 text for a number: built-in text, else the first catalogue entry with
  // that number, else the internal-error text.
  std::string_view text(int number) const;

  static bool isBuiltIn(int number);

 private:
  std::vector<CatalogueEntry> entries_;
  std::vector<CatalogueEntry> builtIn_;  // converted to CP932 once
  std::string unknownText_;
};

}  // namespace vx
