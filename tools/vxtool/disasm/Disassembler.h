// `vxtool dis`: the compiled scripts of a game as a readable listing (labels, source
// lines, command names, every argument by parameter name with its expression in
// infix form). Works from the game's own command table, so any well-formed data
// lists, and reports damaged files instead of trusting them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "script/format/CommandTableFile.h"
#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"
#include "vxtool/disasm/ExpressionPrinter.h"

namespace vx::disasm {

// Files of a game as bytes, by name inside vxbin\ ("vxc.vbn", "vxt00000.vbn", ...).
using GameFiles = std::map<std::string, std::vector<uint8_t>>;

// Lists one decoded script. Damage found while listing is appended to `problems`.
std::string listScript(const script::format::ScriptFile& script, int number,
                       const script::format::CommandTableFile& commands,
                       const std::vector<const script::format::LabelRecord*>& labels,
                       const VariableNamer& names, std::vector<std::string>& problems);

// Variable names from the compiler's "vxsymbols.txt" ("number name" lines), falling
// back to defaultVariableName.
VariableNamer namerFromSymbols(const std::string& symbolsText);

// Lists every script of a game. Returns false when the data is damaged (the listing
// then holds what could be read and `problems` says what is wrong).
bool disassembleGame(const GameFiles& files, const std::string& titleCode, std::string& listing,
                     std::vector<std::string>& problems,
                     const VariableNamer& names = defaultVariableName);

}  // namespace vx::disasm
