// The compiler's public door: a game's sources in, the files under vxbin\ out.
// Used by `vxtool compile`, by tests (in-process) and later by the player's
// development mode.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vxtool/compiler/Diagnostics.h"
#include "vxtool/compiler/MessageTexts.h"

namespace vx::compiler {

struct SourceFile {
  std::string name;  // as it appears in messages and in the script list ("main.vxs")
  std::string text;  // UTF-8
};

struct GameSources {
  std::string configName = "game.cfg";
  std::string configText;           // may be empty: every setting has a default
  std::vector<SourceFile> scripts;  // candidates; "scripts =" in the configuration orders them
};

struct CompileOptions {
  Language language = Language::Japanese;
};

// Relative output path ("vxbin/vxc.vbn", "vxtitle.txt") -> bytes.
using FileSet = std::map<std::string, std::vector<uint8_t>>;

struct CompiledGame {
  FileSet files;
  std::string titleCode;
};

// Compiles every script; on any error returns false and leaves `out` empty.
bool compileGame(const GameSources& sources, const CompileOptions& options, CompiledGame& out,
                 Diagnostics& diagnostics);

// Convenience for tests: one script "main.vxs" with an optional configuration.
bool compileSingleScript(const std::string& script, CompiledGame& out, Diagnostics& diagnostics,
                         const std::string& config = "");

}  // namespace vx::compiler
