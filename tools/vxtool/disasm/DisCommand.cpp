#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "script/format/FormatCommon.h"
#include "vxtool/compiler/CompileCommand.h"
#include "vxtool/disasm/Disassembler.h"

namespace vx::tool {

namespace fs = std::filesystem;

int runDisassemble(const Arguments& args) {
  std::string game, titleCode;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--title" && i + 1 < args.size()) titleCode = args[++i];
    else if (game.empty()) game = args[i];
    else {
      std::fprintf(stderr, "vxtool dis: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (game.empty()) {
    std::fprintf(stderr, "usage: vxtool dis GAME_DIR [--title CODE]\n");
    return 2;
  }
  fs::path root(game);
  if (fs::path(game).extension() == ".vpf") {
    std::fprintf(stderr, "vxtool dis: reading a pack archive is not yet supported\n");
    return 1;
  }
  disasm::GameFiles files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "vxbin", ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = entry.path().filename().string();
    for (auto& c : name) c = char(std::tolower(uint8_t(c)));
    files[name] = std::move(bytes);
  }
  if (ec) {
    std::fprintf(stderr, "vxtool dis: '%s' has no readable vxbin folder\n", game.c_str());
    return 1;
  }
  if (titleCode.empty()) {
    std::ifstream in(root / std::string(script::format::kTitleCodeFileName), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    titleCode = script::format::parseTitleCodeFile(bytes);
    if (titleCode.empty()) {
      std::fprintf(stderr, "vxtool dis: no title code (give --title CODE or add %s)\n",
                   std::string(script::format::kTitleCodeFileName).c_str());
      return 1;
    }
  }
  std::string listing;
  std::vector<std::string> problems;
  bool ok = disasm::disassembleGame(files, titleCode, listing, problems);
  std::fputs(listing.c_str(), stdout);
  for (const auto& p : problems) std::fprintf(stderr, "vxtool dis: damaged data: %s\n", p.c_str());
  return ok ? 0 : 1;
}

}  // namespace vx::tool
