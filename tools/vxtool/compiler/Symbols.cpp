/*
 * Keeps the variables of a compilation in three lists, searched in a fixed order: per-script
 * locals, globals, then system variables built once from the system-variable table. declare
 * numbers each user variable from 1000 upward in declaration order, so numbers are unique across
 * globals and every script's locals. Definitions and the listing sort by that number. System
 * variables keep the numbers their table gives them and are declared persistent in group 0.
 */
#include "vxtool/compiler/Symbols.h"

#include <algorithm>

#include "script/CommandTable.h"
#include "script/ExpressionOpcodes.h"
#include "script/SystemVariableTable.h"
#include "vxtool/compiler/SystemVariables.h"

namespace vx::compiler {

using script::format::VariableKind;
using script::format::VariableScope;

namespace {

// Any kind other than Real and String, Integer included, maps to Integer.
ValueType typeOf(VariableKind kind) {
  switch (kind) {
    case VariableKind::Real:
      return ValueType::Real;
    case VariableKind::String:
      return ValueType::String;
    default:
      return ValueType::Integer;
  }
}

}  // namespace

// A linear, case-sensitive search over a fixed word list.
bool isKeyword(const std::string& w) {
  static const char* const kWords[] = {
      "global", "local", "persist", "int",      "real", "string", "if",     "elif",  "else", "end",
      "while",  "loop",  "break",   "continue", "goto", "call",   "return", "redim", "str",  "num"};
  for (const char* k : kWords)
    if (w == k) return true;
  return false;
}

SymbolTable::SymbolTable() {
  for (const auto& v : systemVariables()) {
    VariableSymbol s;
    s.name = v.name;
    s.ref = {v.number, typeOf(v.kind), 1, script::isDereferencing(v.number)};
    // Scope 3 keeps them out of resets; group 0 is named by no save or reset selection.
    s.definition.scope = VariableScope::Persistent;
    s.definition.group = 0;
    s.definition.number = v.number;
    s.definition.kind = v.kind;
    // Each system variable has one dimension of v.size elements.
    s.definition.dimensions = {v.size};
    if (v.kind == VariableKind::String)
      s.definition.initialString = {script::code(script::Op::String), 2, 0, '"', '"'};
    system_.push_back(std::move(s));
  }
}

const VariableSymbol* SymbolTable::declare(VariableSymbol symbol, int script,
                                           const std::string& file, SourcePosition at,
                                           Diagnostics& diagnostics) {
  const std::string& name = symbol.name;
  // A name that is a keyword or a command is refused before any duplicate check.
  if (isKeyword(name) || script::findCommand(name)) {
    diagnostics.error(file, at, "'" + name + "' is a reserved word and cannot name a variable");
    return nullptr;
  }
  // For a local, lookup catches a local of the same script or a global of the same name; for a
  // global (script < 0), it sees globals and system variables, and findSystemVariable also catches
  // system names.
  if (lookup(script, name) || findSystemVariable(name)) {
    diagnostics.error(file, at, "variable '" + name + "' is already declared");
    return nullptr;
  }
  // A new global must not clash with any script's local, which lookup does not see. A local only
  // checks its own script, so two scripts may share a local name.
  if (script < 0) {
    for (const auto& [owner, list] : locals_)
      for (const auto& v : list)
        if (v.name == name) {
          diagnostics.error(file, at, "variable '" + name + "' is already declared");
          return nullptr;
        }
  }
  // nextNumber_ advances only on success, so a refused declaration uses no number. Example: the
  // 64536th successful declaration gets 65535, and the next is refused.
  if (nextNumber_ > kLastVariableNumber) {
    diagnostics.error(file, at, "too many variables (numbers end at 65535)");
    return nullptr;
  }
  symbol.ref.number = uint16_t(nextNumber_);
  symbol.definition.number = uint16_t(nextNumber_);
  ++nextNumber_;
  auto& list = script < 0 ? globals_ : locals_[script];
  list.push_back(std::move(symbol));
  // The pointer refers into a vector, so a later declaration in the same scope can invalidate it.
  return &list.back();
}

// Locals are searched first, then globals, then system variables; the first match wins.
const VariableRef* SymbolTable::lookup(int script, const std::string& name) const {
  auto it = locals_.find(script);
  if (it != locals_.end())
    for (const auto& v : it->second)
      if (v.name == name) return &v.ref;
  for (const auto& v : globals_)
    if (v.name == name) return &v.ref;
  for (const auto& v : system_)
    if (v.name == name) return &v.ref;
  return nullptr;
}

// System variables come first in list order (ascending by number), then globals and locals merged
// by number, which interleaves them in declaration order.
std::vector<script::format::VariableDefinition> SymbolTable::definitions() const {
  std::vector<script::format::VariableDefinition> out;
  for (const auto& v : system_) out.push_back(v.definition);
  std::vector<const VariableSymbol*> user;
  for (const auto& v : globals_) user.push_back(&v);
  for (const auto& [owner, list] : locals_)
    for (const auto& v : list) user.push_back(&v);
  std::sort(user.begin(), user.end(),
            [](auto* a, auto* b) { return a->ref.number < b->ref.number; });
  for (auto* v : user) out.push_back(v->definition);
  return out;
}

// Searches system, global, then local lists; returns an empty string when no variable has the
// number.
std::string SymbolTable::nameOf(uint16_t number) const {
  for (const auto& v : system_)
    if (v.ref.number == number) return v.name;
  for (const auto& v : globals_)
    if (v.ref.number == number) return v.name;
  for (const auto& [owner, list] : locals_)
    for (const auto& v : list)
      if (v.ref.number == number) return v.name;
  return {};
}

// Lists only user variables, one "number name" line each, in number order.
std::string SymbolTable::symbolListing() const {
  std::vector<std::pair<uint16_t, std::string>> rows;
  for (const auto& v : globals_) rows.emplace_back(v.ref.number, v.name);
  for (const auto& [owner, list] : locals_)
    for (const auto& v : list) rows.emplace_back(v.ref.number, v.name);
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (const auto& [number, name] : rows) out += std::to_string(number) + " " + name + "\n";
  return out;
}

}  // namespace vx::compiler
