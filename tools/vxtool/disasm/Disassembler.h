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

namespace vx::disasm {

// Files of a game as bytes, by name inside vxbin\ ("vxc.vbn", "vxt00000.vbn", ...).
using GameFiles = std::map<std::string, std::vector<uint8_t>>;

// Lists one decoded script. Damage found while listing is appended to `problems`.
std::string listScript(const script::format::ScriptFile& script, int number,
                       const script::format::CommandTableFile& commands,
                       const std::vector<const script::format::LabelRecord*>& labels,
                       std::vector<std::string>& problems);

// Lists every script of a game. Returns false when the data is damaged (the listing
// then holds what could be read and `problems` says what is wrong).
bool disassembleGame(const GameFiles& files, const std::string& titleCode, std::string& listing,
                     std::vector<std::string>& problems);

}  // namespace vx::disasm
