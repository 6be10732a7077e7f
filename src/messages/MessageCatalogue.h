// Numbered message texts: the compiled catalogue "vxbin\vxe.vbn" plus the texts
// built into the player, which win over the catalogue for their numbers and are
// the only texts available before the catalogue is loaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/MessageNumbers.h"

namespace vx {

class MessageCatalogue {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr int kLicenceNotice = msg::kLicenceNotice;

  MessageCatalogue();

  // Parses a catalogue file image. Returns false (and keeps the current entries)
  // when the image is damaged: too short, a count above 256 or negative, or an
  // entry running past the end.
  bool load(std::span<const uint8_t> image);
  size_t size() const { return entries_.size(); }

  // The CP932 text for a number: built-in text, else the first catalogue entry with
  // that number, else the internal-error text.
  std::string_view text(int number) const;

  static bool isBuiltIn(int number);

 private:
  struct Entry {
    int32_t number;
    std::string text;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> builtIn_;  // converted to CP932 once
  std::string unknownText_;
};

}  // namespace vx
