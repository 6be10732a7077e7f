// The system variables as the compiler declares them to scripts: every row of the
// player's system-variable table plus the key variables spelled out for each entry
// of the key-name table (KEY_<name>, KEYPRESS_<name>, KEYCODE_<name>).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/format/VariableFile.h"

namespace vx::compiler {

struct SystemVariable {
  std::string name;
  uint16_t number;
  script::format::VariableKind kind;
  int32_t size;  // elements of its single dimension
};

// Every named system variable, ascending by number.
const std::vector<SystemVariable>& systemVariables();
const SystemVariable* findSystemVariable(std::string_view name);
const SystemVariable* findSystemVariable(uint16_t number);

}  // namespace vx::compiler
