/*
 * Front end of `vxtool dis`. It parses the game argument and an optional --title, then gathers the
 * compiled files, either from a pack archive's "vxbin\" entries or from a game folder's vxbin
 * directory. It settles on a title code and passes everything to disassembleGame, with a variable
 * namer built from an optional vxsymbols.txt. The listing goes to standard output and each problem
 * to standard error; exit code 2 means bad usage, 1 missing input or damaged data, and 0 a clean
 * listing.
 */
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "script/format/FormatCommon.h"
#include "script/format/ScriptFiles.h"
#include "vxtool/compiler/CompileCommand.h"
#include "vxtool/disasm/Disassembler.h"
#include "vxtool/pack/PackArchiveReader.h"

namespace vx::tool {

namespace fs = std::filesystem;

int runDisassemble(const Arguments& args) {
  std::string game, titleCode;
  for (size_t i = 0; i < args.size(); ++i) {
    // A "--title" with no value after it falls through: it becomes the game path if none is set
    // yet, and is rejected as unexpected otherwise.
    if (args[i] == "--title" && i + 1 < args.size())
      titleCode = args[++i];
    else if (game.empty())
      game = args[i];
    else {
      std::fprintf(stderr, "vxtool dis: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (game.empty()) {
    std::fprintf(stderr, "usage: vxtool dis GAME_DIR|NAME.vpf [--title CODE]\n");
    return 2;
  }
  fs::path root(game);
  disasm::GameFiles files;
  std::vector<uint8_t> titleFile;
  std::error_code ec;
  // A regular file is read as a pack archive; anything else is treated as a game folder.
  if (fs::is_regular_file(root, ec)) {
    // A pack archive: the entries under vxbin\ are the compiled files, and the title
    // code travels in it too.
    std::string error;
    auto listing = readArchiveListing(root, error);
    if (!listing) {
      std::fprintf(stderr, "vxtool dis: %s\n", error.c_str());
      return 1;
    }
    for (const auto& record : listing->records) {
      if (record.name == script::format::kTitleCodeFileName) {
        if (auto bytes = readArchiveEntry(root, record, error)) titleFile = std::move(*bytes);
        continue;
      }
      // Only names starting with "vxbin\" are compiled files. substr(6) strips that six-character
      // prefix, so "vxbin\vxc.vbn" is stored as "vxc.vbn".
      if (record.name.rfind("vxbin\\", 0) != 0) continue;
      auto bytes = readArchiveEntry(root, record, error);
      if (!bytes) {
        std::fprintf(stderr, "vxtool dis: damaged data: %s: %s\n", record.name.c_str(),
                     error.c_str());
        // A damaged entry is reported and skipped so the rest still lists; disassembleGame later
        // reports it as missing.
        continue;
      }
      files[record.name.substr(6)] = std::move(*bytes);
    }
    // From here `root` is the archive's folder, where the loose title file and the symbol file are
    // looked for.
    root = root.parent_path();
  } else {
    for (const auto& entry : fs::directory_iterator(root / "vxbin", ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      std::string name = entry.path().filename().string();
      // Names are lowercased to match the lowercase keys disassembleGame looks up, so "VXT.VBN" is
      // found as "vxt.vbn".
      for (auto& c : name) c = char(std::tolower(uint8_t(c)));
      files[name] = std::move(bytes);
    }
    // Only a vxbin folder that is missing or cannot be listed sets ec; an empty folder goes on
    // with no files.
    if (ec) {
      std::fprintf(stderr, "vxtool dis: '%s' has no readable vxbin folder\n", game.c_str());
      return 1;
    }
  }
  if (titleCode.empty()) {
    // A loose title file beside the game overrides the archive's, as in the player; the
    // script header names the code the scripts were made for when neither exists.
    std::ifstream in(root / std::string(script::format::kTitleCodeFileName), std::ios::binary);
    std::vector<uint8_t> loose((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // An absent or empty loose file reads as no bytes, and the archive's copy is parsed instead.
    titleCode = script::format::parseTitleCodeFile(loose.empty() ? titleFile : loose);
    script::format::ScriptHeaderFile header;
    if (titleCode.empty() && files.count("vxt.vbn") &&
        script::format::decodeScriptHeader(files["vxt.vbn"], header).ok())
      titleCode = header.titleCode;
    if (titleCode.empty()) {
      std::fprintf(stderr, "vxtool dis: no title code (give --title CODE or add %s)\n",
                   std::string(script::format::kTitleCodeFileName).c_str());
      return 1;
    }
  }
  // Variable names, when the compiler's symbol file lies beside the game.
  std::ifstream symbolFile(root / "vxsymbols.txt", std::ios::binary);
  // A missing symbol file gives an empty string, so every variable falls back to its default name.
  std::string symbols((std::istreambuf_iterator<char>(symbolFile)),
                      std::istreambuf_iterator<char>());
  std::string listing;
  std::vector<std::string> problems;
  bool ok = disasm::disassembleGame(files, titleCode, listing, problems,
                                    disasm::namerFromSymbols(symbols));
  std::fputs(listing.c_str(), stdout);
  for (const auto& p : problems) std::fprintf(stderr, "vxtool dis: damaged data: %s\n", p.c_str());
  // Any problem makes the exit code 1, even though the partial listing has already been printed.
  return ok ? 0 : 1;
}

}  // namespace vx::tool
