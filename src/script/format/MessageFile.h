// "vxbin\vxe.vbn": numbered message texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

struct MessageFile {
  struct Entry {
    int32_t number;
    std::string text;  // CP932, no NUL inside
  };
  std::vector<Entry> entries;
};

inline constexpr size_t kMaxMessageEntries = 256;  // the player keeps no more

std::vector<uint8_t> encodeMessages(const MessageFile& file);
DecodeStatus decodeMessages(std::span<const uint8_t> bytes, MessageFile& out);

}  // namespace vx::script::format
