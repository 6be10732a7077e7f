/*
 * Implements the compile subcommand. It parses the arguments, then walks the source directory once
 * and sorts the files into scripts (.vxs), the configuration file named by GameSources, and assets
 * (everything else). It passes the scripts and configuration to compileGame, and writes nothing
 * unless that succeeds. An output ending in .vpf becomes one pack archive through writePack; any
 * other output is treated as a directory that receives the compiled files and copies of the
 * assets. The return code is 0 on success, 1 for read, write or compile failures, and 2 for bad
 * arguments.
 */
#include "vxtool/compiler/CompileCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ShiftJis.h"
#include "resources/PackWriter.h"
#include "script/format/FormatCommon.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// Reads in binary so bytes reach the compiler unchanged. It returns false if the file cannot be
// opened or a read fails. An empty file gives an empty string and true.
bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching end of file sets eofbit and failbit, which is normal here; only badbit marks a real
  // read error.
  return !in.bad();
}

// A failure to create the parent directories is ignored here. It surfaces as the stream failing to
// open, so the result is false.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// Checks every path component, so a file inside a dot directory (for example a/.cache/b.png) is
// skipped, as well as a dot file itself.
bool isHidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

// One archive holding the compiled files, the title code and the assets: the archive
// alone is the game (the player reads the title code from it before the scripts).
int writePack(const fs::path& source, const fs::path& output, const compiler::CompiledGame& game,
              const std::vector<fs::path>& assets) {
  std::vector<resources::PackSourceEntry> entries;
  for (const auto& [name, bytes] : game.files) {
    // Author-side files (the symbol listing) stay out of the pack.
    if (name == script::format::kTitleCodeFileName || name.rfind("vxbin/", 0) == 0)
      entries.push_back({name, bytes, std::nullopt});
  }
  for (const auto& relative : assets) {
    // Pack entry names are Shift-JIS. A path that cannot be converted aborts the whole pack, just
    // as an unreadable asset does.
    auto name = sjis::fromUtf8(relative.generic_string());
    std::string text;
    if (!name || !readFile(source / relative, text)) {
      std::fprintf(stderr, "vxtool compile: cannot pack '%s'\n", relative.c_str());
      return 1;
    }
    entries.push_back({*name, std::vector<uint8_t>(text.begin(), text.end()), std::nullopt});
  }
  std::string error;
  std::error_code ec;
  // The directory error is ignored; if it matters, writePackArchiveFile fails and reports it.
  if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
  if (!resources::writePackArchiveFile(output, entries, {}, &error)) {
    std::fprintf(stderr, "vxtool compile: cannot write '%s': %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int runCompile(const Arguments& args) {
  std::string source, output;
  compiler::CompileOptions options;
  // -o and --lang consume the next argument. When either is the last argument, it falls through
  // and is rejected as unexpected. A repeated -o overwrites the earlier value. Only the first
  // argument not starting with '-' becomes the source; a second one is refused.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--lang" && i + 1 < args.size()) {
      std::string lang = args[++i];
      if (lang == "en")
        options.language = compiler::Language::English;
      else if (lang == "ja")
        options.language = compiler::Language::Japanese;
      else {
        std::fprintf(stderr, "vxtool compile: unknown language '%s' (ja or en)\n", lang.c_str());
        return 2;
      }
    } else if (source.empty() && args[i][0] != '-') {
      source = args[i];
    } else {
      std::fprintf(stderr, "vxtool compile: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (source.empty() || output.empty()) {
    std::fprintf(stderr, "usage: vxtool compile SRC_DIR -o OUT_DIR|NAME.vpf [--lang ja|en]\n");
    return 2;
  }
  std::error_code ec;
  // A missing path also gives false here, so it is reported the same way as a plain file.
  if (!fs::is_directory(source, ec)) {
    std::fprintf(stderr, "vxtool compile: '%s' is not a directory\n", source.c_str());
    return 1;
  }

  compiler::GameSources sources;
  std::vector<fs::path> assets;
  // Incrementing with an error_code stops the walk on a listing failure instead of throwing; the
  // failure is reported once the loop ends.
  for (auto it = fs::recursive_directory_iterator(source, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    fs::path relative = fs::relative(it->path(), source);
    if (isHidden(relative)) continue;
    // generic_string uses '/' on every platform, so script names, the configuration match and pack
    // names agree everywhere.
    std::string name = relative.generic_string();
    if (relative.extension() == ".vxs") {
      compiler::SourceFile file{name, {}};
      if (!readFile(it->path(), file.text)) {
        std::fprintf(stderr, "%s: error: cannot be read\n", name.c_str());
        return 1;
      }
      sources.scripts.push_back(std::move(file));
    } else if (name == sources.configName) {
      if (!readFile(it->path(), sources.configText)) {
        std::fprintf(stderr, "%s: error: cannot be read\n", name.c_str());
        return 1;
      }
    } else {
      assets.push_back(relative);
    }
  }
  if (ec) {
    std::fprintf(stderr, "vxtool compile: cannot list '%s': %s\n", source.c_str(),
                 ec.message().c_str());
    return 1;
  }

  compiler::Diagnostics diagnostics;
  compiler::CompiledGame game;
  if (!compiler::compileGame(sources, options, game, diagnostics)) {
    std::fputs(diagnostics.text().c_str(), stderr);
    std::fprintf(stderr, "%zu error(s); nothing written\n", diagnostics.count());
    return 1;
  }
  // The extension check is case-sensitive: "game.VPF" is treated as a directory name.
  if (fs::path(output).extension() == ".vpf") return writePack(source, output, game, assets);
  // Directory output writes every compiled file, including the author-side ones that writePack
  // leaves out.
  for (const auto& [name, bytes] : game.files) {
    if (!writeFile(fs::path(output) / name, bytes)) {
      std::fprintf(stderr, "vxtool compile: cannot write '%s'\n",
                   (fs::path(output) / name).c_str());
      return 1;
    }
  }
  // Assets are copied after the compiled files. overwrite_existing lets a rerun into the same
  // directory replace earlier copies.
  for (const auto& relative : assets) {
    fs::path target = fs::path(output) / relative;
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(fs::path(source) / relative, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "vxtool compile: cannot copy '%s': %s\n", relative.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace vx::tool
