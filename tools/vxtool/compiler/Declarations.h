// The first pass over a script: its variable declarations
// ("global|local|persist [(group)] int|real|string name[d]... [= value]").
#pragma once

#include <string>

#include "vxtool/compiler/Diagnostics.h"
#include "vxtool/compiler/Lexer.h"
#include "vxtool/compiler/Symbols.h"

namespace vx::compiler {

// Declares the variables of script `number` to the symbol table.
void declareVariables(int number, const std::string& fileName, const std::string& text,
                      SymbolTable& symbols, Diagnostics& diagnostics);

// A line starting with this token is a declaration.
bool isDeclarationStart(const Token& t);

}  // namespace vx::compiler
