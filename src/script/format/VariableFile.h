// "vxbin\vxv.vbn": the variable definitions (number, kind, dimensions, scope, group,
// initial value) of every declared variable, system variables included.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

enum class VariableScope : uint8_t { Global = 1, PerScript = 2, Persistent = 3 };
enum class VariableKind : uint8_t { Integer = 1, Real = 2, String = 3 };

struct VariableDefinition {
  VariableScope scope = VariableScope::Global;
  uint8_t group = 1;         // 1 ... 4
  uint16_t ownerScript = 0;  // per-script scope only
  uint16_t number = 0;
  VariableKind kind = VariableKind::Integer;
  std::vector<int32_t> dimensions{1};  // 1 ... 8 sizes
  int64_t initialInteger = 0;
  double initialReal = 0.0;
  std::vector<uint8_t> initialString;  // string-expression bytecode
};

struct VariableFile {
  std::vector<VariableDefinition> definitions;
};

inline constexpr size_t kMaxDimensions = 8;

std::vector<uint8_t> encodeVariables(const VariableFile& file);
DecodeStatus decodeVariables(std::span<const uint8_t> bytes, VariableFile& out);

}  // namespace vx::script::format
