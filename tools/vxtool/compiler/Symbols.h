// Variables known to a compilation: the named system variables, the globals every
// script sees and each script's own (per-script scope) variables, with the
// definitions written to "vxbin\vxv.vbn".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "script/format/VariableFile.h"
#include "vxtool/compiler/Diagnostics.h"
#include "vxtool/compiler/Expression.h"

namespace vx::compiler {

inline constexpr int kFirstUserVariable = 1000;
inline constexpr int kLastVariableNumber = 65535;  // numbers are stored as u16

struct VariableSymbol {
  std::string name;
  VariableRef ref;
  script::format::VariableDefinition definition;
};

class SymbolTable {
 public:
  SymbolTable();

  // Declares a variable; script < 0 for global scopes. Returns null (and reports)
  // on a duplicate or reserved name, or when the numbers run out.
  const VariableSymbol* declare(VariableSymbol symbol, int script, const std::string& file,
                                SourcePosition at, Diagnostics& diagnostics);

  // Script-local names shadow nothing: a local may not reuse a global name.
  const VariableRef* lookup(int script, const std::string& name) const;

  // All definitions in number order (system variables first).
  std::vector<script::format::VariableDefinition> definitions() const;
  int lastNumber() const { return nextNumber_ - 1 < 999 ? 999 : nextNumber_ - 1; }
  // The variable name behind a number (for listings); empty when unknown.
  std::string nameOf(uint16_t number) const;

 private:
  std::vector<VariableSymbol> system_;
  std::vector<VariableSymbol> globals_;
  std::map<int, std::vector<VariableSymbol>> locals_;
  int nextNumber_ = kFirstUserVariable;
};

// True for words the language keeps for itself (statements, kinds, scopes).
bool isKeyword(const std::string& word);

}  // namespace vx::compiler
