/*
 * Drives a whole compile: it reads the configuration, fixes the script order, declares every
 * script's variables into one symbol table before compiling any script, then checks labels across
 * all scripts and builds the output file set only once no diagnostic has been raised. A script's
 * number is its position in that order, and the same number names its output file and its script
 * list entry. Diagnostics collects the errors of every stage, and each gate returns false before
 * anything is written to `out`.
 */
#include "vxtool/compiler/GameCompiler.h"

#include <algorithm>

#include "base/ShiftJis.h"
#include "script/format/CommandTableFile.h"
#include "script/format/ScriptFiles.h"
#include "script/format/VariableFile.h"
#include "vxtool/compiler/Declarations.h"
#include "vxtool/compiler/GameConfig.h"
#include "vxtool/compiler/ScriptCompiler.h"

namespace vx::compiler {

namespace fmt = script::format;

namespace {

// The label the game starts from; compileGame rejects a game in which no script defines it.
constexpr const char* kStartLabel = "SYSTEM_START";

// The scripts to compile, in script-number order.
std::vector<const SourceFile*> orderScripts(const GameSources& sources, const GameConfig& config,
                                            Diagnostics& diagnostics) {
  // Without a 'scripts' setting every source is taken, sorted by a plain byte comparison of names,
  // so "B.vxs" sorts before "a.vxs".
  std::vector<const SourceFile*> order;
  if (config.scripts.empty()) {
    for (const auto& s : sources.scripts) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return order;
  }
  // With a 'scripts' setting only the listed sources are compiled, in the listed order; a listed
  // name with no source is reported against the configuration and left out, and the other names
  // are still placed.
  for (const auto& name : config.scripts) {
    auto it = std::find_if(sources.scripts.begin(), sources.scripts.end(),
                           [&](const SourceFile& s) { return s.name == name; });
    if (it == sources.scripts.end())
      diagnostics.error(sources.configName, {1, 1},
                        "script '" + name + "' listed in 'scripts' does not exist");
    else
      order.push_back(&*it);
  }
  return order;
}

}  // namespace

bool compileGame(const GameSources& sources, const CompileOptions& options, CompiledGame& out,
                 Diagnostics& diagnostics) {
  // Cleared first so that every false return below leaves `out` empty.
  out = {};
  GameConfig config = parseGameConfig(sources.configName, sources.configText, diagnostics);
  auto scripts = orderScripts(sources, config, diagnostics);
  // Also reached when every listed name was missing; those names have already been reported.
  if (scripts.empty()) {
    diagnostics.error(sources.configName, {1, 1}, "the game has no script");
    return false;
  }
  // Script numbers are stored in 16 bits (a label record's script field is a uint16_t), so at most
  // 65535 scripts fit.
  if (scripts.size() > 65535) {
    diagnostics.error(sources.configName, {1, 1}, "more than 65535 scripts");
    return false;
  }

  // Every declaration is in the table before any script compiles, so each script sees variables
  // declared by all scripts, including later ones in the order.
  SymbolTable symbols;
  for (size_t n = 0; n < scripts.size(); ++n)
    declareVariables(int(n), scripts[n]->name, scripts[n]->text, symbols, diagnostics);

  // Shared by every compileScript call, so what it counts runs on across scripts instead of
  // restarting for each one.
  GameCounters counters;
  std::vector<ScriptOutput> compiled;
  for (size_t n = 0; n < scripts.size(); ++n)
    compiled.push_back(
        compileScript(int(n), scripts[n]->name, scripts[n]->text, symbols, counters, diagnostics));

  // Labels: unique across the game; constant jump targets must exist.
  std::vector<fmt::LabelRecord> labels;
  // Maps each label name to the script and position of its first definition; a later definition of
  // the same name, in the same script or another, is reported with that first place and kept out
  // of the label file.
  std::map<std::string, std::pair<std::string, SourcePosition>> seen;
  std::map<std::string, bool> nestedLabel;  // stands inside blocks or loops
  for (size_t n = 0; n < compiled.size(); ++n) {
    const auto& c = compiled[n];
    for (size_t k = 0; k < c.labels.size(); ++k) {
      const auto& name = c.labels[k].name;
      auto [it, fresh] = seen.emplace(name, std::make_pair(scripts[n]->name, c.labelPositions[k]));
      if (!fresh) {
        diagnostics.error(scripts[n]->name, c.labelPositions[k],
                          "label '" + sjis::toUtf8Lossy(name) + "' is already defined at " +
                              it->second.first + ":" + std::to_string(it->second.second.line));
        continue;
      }
      // A label defined at a nonzero block or loop depth counts as nested, and the check below
      // forbids calling it.
      nestedLabel[name] = c.labels[k].blockDepth != 0 || c.labels[k].loopDepth != 0;
      labels.push_back(c.labels[k]);
    }
  }
  // Only uses with a constant label name are listed, so a computed goto or call target is not
  // checked here.
  for (const auto& c : compiled)
    for (const auto& use : c.labelUses)
      if (!seen.count(use.name))
        diagnostics.error(use.file, use.at, "no label '" + sjis::toUtf8Lossy(use.name) + "'");
      else if (use.isCall && nestedLabel[use.name])
        // A call keeps the caller's depths, so the callee would close the caller's blocks.
        diagnostics.error(use.file, use.at,
                          "label '" + sjis::toUtf8Lossy(use.name) +
                              "' stands inside a block or loop and cannot be called");
  // Reported against the first script, since any script may define the start label.
  if (!seen.count(kStartLabel))
    diagnostics.error(scripts[0]->name, {1, 1}, "no script defines the start label *SYSTEM_START");
  // Stops before any output is built if anything has failed so far: configuration, declarations,
  // compilation or labels.
  if (!diagnostics.empty()) return false;

  fmt::ScriptListFile list;
  for (size_t n = 0; n < scripts.size(); ++n) {
    // The script list holds names in Shift-JIS; every name is checked before giving up, so all bad
    // names are reported at once.
    auto name = sjis::fromUtf8(scripts[n]->name);
    if (!name)
      diagnostics.error(scripts[n]->name, {1, 1},
                        "the file name holds a character that Shift-JIS cannot represent");
    else
      list.entries.push_back({int32_t(n), *name, 0});
  }
  if (!diagnostics.empty()) return false;

  // Every script file below is encoded with this one key, derived from the title code.
  fmt::ScriptKey key = fmt::scriptKeyFromTitleCode(config.titleCode);
  FileSet files;
  files["vxbin/vxc.vbn"] = fmt::encodeCommandTable(fmt::commandTableFileFromTable());
  files["vxbin/vxcfg.vbn"] = fmt::encodeGameConfig(config.compiled);
  files["vxbin/vxe.vbn"] = encodeCatalogue(messageCatalogue(options.language));
  // The header carries the last variable number the symbol table handed out, together with the
  // format version, header value and title code.
  files["vxbin/vxt.vbn"] = fmt::encodeScriptHeader(
      {fmt::kScriptFormatVersion, symbols.lastNumber(), config.headerValue, config.titleCode});
  files["vxbin/vxt_list.vbn"] = fmt::encodeScriptList(list);
  for (size_t n = 0; n < compiled.size(); ++n)
    files["vxbin/" + fmt::scriptFileName(int(n))] = fmt::encodeScript(compiled[n].file, key);
  files["vxbin/vxv.vbn"] = fmt::encodeVariables({symbols.definitions()});
  // Only the first definition of each label name reaches the label file.
  files["vxbin/vxl.vbn"] = fmt::encodeLabels(fmt::buildLabelFile(std::move(labels)));
  // The symbol listing and the title code file are plain text stored as their bytes; the title
  // code file ends with a newline.
  std::string symbols_text = symbols.symbolListing();
  files["vxsymbols.txt"] = std::vector<uint8_t>(symbols_text.begin(), symbols_text.end());
  std::string title = config.titleCode + "\n";
  files[std::string(fmt::kTitleCodeFileName)] = std::vector<uint8_t>(title.begin(), title.end());
  out.files = std::move(files);
  out.titleCode = config.titleCode;
  return true;
}

// Uses the default options (Japanese messages) and the default configuration name "game.cfg" for
// the given configuration text.
bool compileSingleScript(const std::string& script, CompiledGame& out, Diagnostics& diagnostics,
                         const std::string& config) {
  GameSources sources;
  sources.configText = config;
  sources.scripts.push_back({"main.vxs", script});
  return compileGame(sources, {}, out, diagnostics);
}

}  // namespace vx::compiler
