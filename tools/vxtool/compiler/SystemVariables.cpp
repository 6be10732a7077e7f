/*
 * Builds the list of system variables once, on first use: the player's table plus one integer
 * variable per key name in each key family, numbered consecutively from the family's first number
 * and then sorted by number. Lookups by name or by number scan it linearly and return the first
 * match, or null.
 */
#include "vxtool/compiler/SystemVariables.h"

#include <algorithm>

#include "script/CommandTable.h"
#include "script/SystemVariableTable.h"

namespace vx::compiler {

namespace {

std::vector<SystemVariable> build() {
  std::vector<SystemVariable> list;
  for (const auto& v : script::kSystemVariables)
    list.push_back({std::string(v.name), v.number, v.kind, v.size});
  auto keys = script::keyNames();
  // A family takes at most its count of key names, and extra names are skipped. Example: a family
  // starting at 300 with keys A and B gives prefix+A 300 and prefix+B 301.
  for (const auto& family : script::kKeyFamilies)
    for (size_t i = 0; i < keys.size() && i < family.count; ++i)
      list.push_back({std::string(family.prefix) + std::string(keys[i].name),
                      uint16_t(family.first + i), script::format::VariableKind::Integer, 1});
  std::sort(list.begin(), list.end(),
            [](const SystemVariable& a, const SystemVariable& b) { return a.number < b.number; });
  return list;
}

}  // namespace

const std::vector<SystemVariable>& systemVariables() {
  static const std::vector<SystemVariable> list = build();
  return list;
}

const SystemVariable* findSystemVariable(std::string_view name) {
  for (const auto& v : systemVariables())
    if (v.name == name) return &v;
  return nullptr;
}

const SystemVariable* findSystemVariable(uint16_t number) {
  for (const auto& v : systemVariables())
    if (v.number == number) return &v;
  return nullptr;
}

}  // namespace vx::compiler
