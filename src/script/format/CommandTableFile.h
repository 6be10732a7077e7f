// "vxbin\vxc.vbn": command names and parameter declarations per slot, the 37
// file-error texts and the 256-byte key-name table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

struct CommandTableFile {
  struct Param {
    std::string name;  // CP932
    uint8_t kind = 0;  // 0 number, 1 text, 2 reference
    uint8_t range = 0;
  };
  struct Command {
    std::string name;
    std::vector<Param> params;  // parameter number = position
  };
  std::vector<Command> commands;  // command i describes slot i
  std::array<std::string, 37> errorTexts;
  std::array<uint8_t, 256> keyTable{};
};

// The file our compiler writes: built from script/CommandTable (gaps between declared
// parameter numbers become unnamed number parameters without a range check).
CommandTableFile commandTableFileFromTable();

std::vector<uint8_t> encodeCommandTable(const CommandTableFile& file);
DecodeStatus decodeCommandTable(std::span<const uint8_t> bytes, CommandTableFile& out);

}  // namespace vx::script::format
