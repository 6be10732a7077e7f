// The names scripts use for the system variables 0 ... 999, with the kind and the
// element count the compiler declares for each. Numbers are fixed by the player;
// names are ours. Key variables come from the key-name table: KEY_<name> is the
// key's counter, KEYPRESS_<name> its press count, KEYCODE_<name> its key number.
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

// The four variables whose first index is a reference number.
inline bool isDereferencing(uint16_t number) {
  return number == 50 || number == 51 || number == 52 || number == 70;
}

}  // namespace vx::compiler
