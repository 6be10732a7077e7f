/*
 * Decides at start-up whether the game folder is compiled by the compiler link, runs the link, and
 * turns each failed outcome into its box or message. setUpDataDirectory first sets the data
 * directory to the game directory. Only when development mode is wanted does it run
 * runCompilerLink through the platform's process starter, hand the resulting files to the resource
 * store and move the data directory and working directory to the link's directory.
 * openFailingScript maps a reported script location to a native path and picks an editor from
 * game.cfg, the VISUAL, EDITOR and TERMINAL variables, and the desktop's associated program.
 */
#include "app/DevelopmentMode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "devtools/CompilerLink.h"
#include "devtools/EditorCommand.h"
#include "messages/Failure.h"
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "resources/FileLayer.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLicenceCaption = "License Information";
constexpr const char* kNoExchangeUtf8 = "VEXTALコンパイラとデータ通信が出来ませんでした。";
constexpr const char* kCouldNotStartUtf8 = "VEXTALコンパイラを起動できませんでした。";
constexpr const char* kEndedWithoutAnswerUtf8 =
    "VEXTALコンパイラが結果を返さずに終了しました。(終了コード %d)";
constexpr const char* kCompiledConfiguration = "vxbin\\vxcfg.vbn";
constexpr const char* kSourceConfiguration = "game.cfg";

// Sources: the configuration or a script at the top of the folder.
bool holdsSources(const fs::path& folder) {
  // The error_code overloads make a missing or unreadable folder count as holding no sources
  // instead of throwing.
  std::error_code ec;
  if (fs::is_regular_file(folder / kSourceConfiguration, ec)) return true;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".vxs") return true;
  return false;
}

bool wantsDevelopmentMode(Engine& engine) {
  // --dev wins even over release mode. Otherwise a nonzero result from the configuration lookup
  // ends the check with false, and a zero result leaves the decision to whether the folder holds
  // sources.
  if (engine.development.options.forced) return true;
  if (engine.process.releaseMode) return false;
  resources::LookupRecord record;
  if (resources::locateResource(engine.resources, kCompiledConfiguration, record, false) != 0)
    return false;
  return holdsSources(engine.process.gameDirectoryNative);
}

std::string compilerPath(Engine& engine) {
  if (!engine.development.options.compiler.empty()) return engine.development.options.compiler;
  // With no --compiler, the compiler is looked for beside the player: an executable at
  // /opt/game/player gives /opt/game/vxtool.
  return (fs::path(engine.platform.executablePath()).parent_path() / "vxtool").string();
}

void showBox(Engine& engine, std::string textUtf8) {
  engine.platform.showMessageBox("", textUtf8, platform::BoxButtons::Ok, platform::BoxIcon::None);
}

// "file:line:col: error: ..." — the first line names where the author looks first.
ScriptLocation firstErrorLocation(std::string_view diagnostics) {
  // Traced on "main.vxs:12:3: error: x": the file is "main.vxs", converted to Shift JIS or kept as
  // given if conversion fails, and the line is 12. "a.vxs:7" has no second colon, so the line runs
  // to the end and gives 7. A first line with no colon gives an empty location. An unparsable or
  // non-positive line becomes 1.
  ScriptLocation where;
  std::string_view first = diagnostics.substr(0, diagnostics.find('\n'));
  size_t colon = first.find(':');
  if (colon == std::string_view::npos) return where;
  size_t lineEnd = first.find(':', colon + 1);
  int line = std::atoi(std::string(first.substr(colon + 1, lineEnd - colon - 1)).c_str());
  where.file = sjis::fromUtf8(first.substr(0, colon)).value_or(std::string(first.substr(0, colon)));
  where.line = line > 0 ? line : 1;
  return where;
}

// The compile errors in the error dialog, located at the first one so that Edit
// opens it. The reporter names a location through its current-script hook, which
// names the failing script for run-time errors; here it names the compiler's.
void reportCompileErrors(Engine& engine, const std::string& diagnosticsUtf8) {
  const ScriptLocation where = firstErrorLocation(diagnosticsUtf8);
  // The configuration that switches debug mode on did not compile; a game in
  // development is the author's, who needs Edit most right here.
  engine.messages.debugMode = true;
  // The dialog gets the Shift JIS form when conversion succeeds, and otherwise the UTF-8 text
  // unchanged.
  const std::string text = sjis::fromUtf8(diagnosticsUtf8).value_or(diagnosticsUtf8);
  // The location hook is swapped only for this one report and restored afterwards, so later
  // run-time errors name their own script again. An empty file name makes the hook report no
  // location.
  auto scriptLocation =
      std::exchange(engine.messages.currentScriptLocation, [&where](ScriptLocation& out) {
        out = where;
        return !where.file.empty();
      });
  engine.messages.reportScript(msg::kScriptsDidNotCompile, true, {text});
  engine.messages.currentScriptLocation = std::move(scriptLocation);
}

bool reportOutcome(Engine& engine, devtools::CompilerLinkResult& result) {
  using devtools::LinkOutcome;
  // Only Compiled lets start-up continue. Every other outcome shows its own box or message and
  // returns false.
  switch (result.outcome) {
    case LinkOutcome::Compiled:
      return true;
    case LinkOutcome::CompilerMissing:
      // The licence notice gets its own caption, which must be set before the report is made.
      engine.messages.caption = kLicenceCaption;
      engine.messages.report(msg::kLicenceNotice, true);
      return false;
    case LinkOutcome::NoExchange:
      showBox(engine, kNoExchangeUtf8);
      return false;
    case LinkOutcome::CouldNotStart:
      showBox(engine, kCouldNotStartUtf8);
      return false;
    case LinkOutcome::EndedWithoutAnswer: {
      std::string text = kEndedWithoutAnswerUtf8;
      // The placeholder in the box text is replaced by the compiler's exit status.
      text.replace(text.find("%d"), 2, std::to_string(result.exitStatus));
      showBox(engine, text);
      return false;
    }
    case LinkOutcome::NotCompiled:
      reportCompileErrors(engine, result.diagnostics);
      return false;
    case LinkOutcome::Damaged:
      reportFailure(engine.messages, result.failure, false);
      return false;
  }
  // Reached only by an outcome value outside the listed cases.
  return false;
}

std::string environment(const char* name) {
  // An unset variable reads as an empty string, the same as one set to empty.
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string readText(const fs::path& path) {
  // A missing or unreadable file yields empty text.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool setUpDataDirectory(Engine& engine) {
  ProcessState& p = engine.process;
  // This is set before the check so that the non-development path keeps the game directory.
  p.dataDirectory = p.gameDirectory;
  if (!wantsDevelopmentMode(engine)) return true;

  devtools::CompilerLinkRequest request{compilerPath(engine), p.gameDirectoryNative};
  auto start = [&engine](const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory) {
    return engine.platform.startProcess(program, arguments, directory);
  };
  devtools::CompilerLinkResult result = devtools::runCompilerLink(request, start);
  if (!reportOutcome(engine, result)) return false;

  engine.development.active = true;
  // After a successful link, the compiled files move into the resource store's table and the data
  // directory takes the system form of the link's directory. A failure to change the working
  // directory is ignored.
  engine.resources.compilerLink = std::move(result.files);
  p.dataDirectory = resources::systemFormOfDirectory(result.dataDirectory);
  std::error_code ec;
  fs::current_path(result.dataDirectory, ec);
  return true;
}

bool openFailingScript(Engine& engine, const ScriptLocation& where) {
  if (where.file.empty()) return false;
  std::string name = where.file;
  // The loop steps by Shift JIS character length, so a trail byte equal to '/' inside a
  // double-byte character is left alone. Only real slashes become backslashes before the name is
  // joined to the game directory.
  for (size_t i = 0; i < name.size(); i += sjis::charLength(name, i))
    if (name[i] == '/') name[i] = '\\';
  const fs::path path =
      resources::toNativePath(engine.resources, engine.process.gameDirectory + name);
  if (path.empty()) return false;
  devtools::EditorSources sources;
  sources.configured = devtools::configuredEditor(
      readText(fs::path(engine.process.gameDirectoryNative) / kSourceConfiguration));
  sources.visual = environment("VISUAL");
  sources.editor = environment("EDITOR");
  sources.terminal = environment("TERMINAL");
  // This is a callback, so the associated program is asked for only if chooseEditor calls it. It
  // gives an empty string when the platform has no system services.
  sources.desktopDefault = [&engine, &path] {
    auto* desktop = platform::systemServices(engine.platform);
    return desktop ? desktop->associatedProgram(path.string()) : std::string();
  };
  auto command = devtools::chooseEditor(sources, path.string(), where.line);
  if (!command) return false;
  // The editor starts in the native game directory, and the result is whatever spawn reports.
  return engine.platform.spawn(command->program, command->arguments,
                               engine.process.gameDirectoryNative);
}

}  // namespace vx
