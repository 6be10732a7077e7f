// Compiles the statements of one script into instructions, argument records,
// expression bytecode and line numbers, computing every structural jump target and
// the block and loop depths of its labels (StatementCompiler.h holds the work; the
// first pass over the declarations is in Declarations.h).
#pragma once

#include <string>
#include <vector>

#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"
#include "vxtool/compiler/Diagnostics.h"
#include "vxtool/compiler/Symbols.h"

namespace vx::compiler {

// A constant label name used by goto or call, checked once every script is compiled.
struct LabelUse {
  std::string name;  // CP932
  std::string file;
  SourcePosition at;
  bool isCall = false;  // a called label must stand outside blocks and loops
};

struct ScriptOutput {
  script::format::ScriptFile file;
  std::vector<script::format::LabelRecord> labels;
  std::vector<SourcePosition> labelPositions;  // parallel to labels
  std::vector<LabelUse> labelUses;
};

// Shared across the scripts of one game: message markers count through the game.
struct GameCounters {
  int32_t nextMessage = 1;
};

// Compiles script `number`. Its declarations were handled beforehand (declareVariables).
ScriptOutput compileScript(int number, const std::string& fileName, const std::string& text,
                           const SymbolTable& symbols, GameCounters& counters,
                           Diagnostics& diagnostics);

// Splits a source text into lines (LF or CRLF), dropping a UTF-8 byte-order mark.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace vx::compiler
