// "vxbin\vxl.vbn": label names with their script, instruction index and the block
// and loop depths open there, sorted by name hash with a 256-entry bucket table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

struct LabelRecord {
  std::string name;   // CP932, at most 255 bytes
  uint32_t hash = 0;  // MurmurHash2 of the name, seed 0
  int32_t instruction = 0;
  uint16_t script = 0;
  uint8_t blockDepth = 0;
  uint8_t loopDepth = 0;
};

struct LabelFile {
  std::array<int32_t, 256> buckets{};  // first index whose hash has these top 8 bits
  std::vector<LabelRecord> labels;     // in index order (ascending hash)
};

// Sorts the labels by hash (stable, so equal hashes keep the given order), fills
// each record's hash and builds the bucket table. Empty buckets point at the next
// label with a higher top byte, so a scan from any bucket stays correct.
LabelFile buildLabelFile(std::vector<LabelRecord> labels);

std::vector<uint8_t> encodeLabels(const LabelFile& file);
DecodeStatus decodeLabels(std::span<const uint8_t> bytes, LabelFile& out);

// Lookup as the player does it: hash, start at the bucket, scan to the end.
int findLabel(const LabelFile& file, std::string_view name);

}  // namespace vx::script::format
