// The one end-to-end harness: compiles scripts in-process with vxtool's compiler (or
// takes a game compiled elsewhere), hands the compiled files to an engine on the
// headless platform and runs frames. Declared variables are read by their place:
// the compiler numbers them from 1000 in declaration order, so tests declare their
// globals first and read var(0), ...; system variables are read by their number.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "script/ScriptMachine.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::script::testing {

using GameFiles = std::map<std::string, std::vector<uint8_t>>;

// Serves compiled files from memory by their "\\"-separated names.
inline FileSource filesFrom(const GameFiles& files) {
  return [&files](std::string_view name) {
    std::string key(name);
    for (char& c : key)
      if (c == '\\') c = '/';
    auto it = files.find(key);
    if (it == files.end()) return LoadedFile{-1, {}};
    return LoadedFile{0, it->second};
  };
}

// Compiles a game in-process into `files` and gives its title code; false (after a
// test failure naming the errors) when it does not compile.
inline bool compileInto(const compiler::GameSources& sources, GameFiles& files,
                        std::string& titleCode) {
  compiler::CompiledGame game;
  compiler::Diagnostics d;
  if (!compiler::compileGame(sources, {}, game, d)) {
    ADD_FAILURE() << d.text();
    return false;
  }
  for (auto& [name, bytes] : game.files) files[name] = bytes;
  titleCode = game.titleCode;
  return true;
}

class ScriptHarness {
 public:
  ScriptHarness() {
    platform::HeadlessOptions options;
    options.boxLog = [this](std::string_view text) { boxes.emplace_back(text); };
    platform_ = platform::createHeadlessPlatform(options);
    engine = std::make_unique<Engine>(*platform_);
    engine->script.files = filesFrom(files);
  }

  // Compiles the given scripts (the first holds *SYSTEM_START unless added) and loads
  // the compiled data. Returns false on a compile or load failure.
  bool load(std::vector<compiler::SourceFile> scripts, const std::string& config = "") {
    compiler::GameSources sources;
    sources.configText = config;
    if (!scripts.empty() && scripts[0].text.find("*SYSTEM_START") == std::string::npos)
      scripts[0].text = "*SYSTEM_START\n" + scripts[0].text;
    std::string order = "scripts =";
    for (const auto& s : scripts) order += " " + s.name;
    if (scripts.size() > 1 && config.find("scripts") == std::string::npos)
      sources.configText += "\n" + order + "\n";
    sources.scripts = std::move(scripts);
    if (!compileInto(sources, files, engine->process.titleCode)) return false;
    return engine->script.loadCompiledData() == 0;
  }
  bool load(const std::string& source) { return load({{"main.vxs", source}}); }
  // Loads a game compiled by the test itself.
  bool loadCompiled(const compiler::CompiledGame& game) {
    for (auto& [name, bytes] : game.files) files[name] = bytes;
    engine->process.titleCode = game.titleCode;
    return engine->script.loadCompiledData() == 0;
  }

  // Runs up to n frames; stops early when the run aborted. Returns frames run.
  int frames(int n) {
    int k = 0;
    for (; k < n && !engine->process.abortFlag; ++k) {
      ++engine->frame.frameCounter;
      engine->script.runFrame();
    }
    return k;
  }

  ScriptMachine& m() { return engine->script; }
  Variable& variable(int k) { return *engine->script.variables.find(1000 + k); }
  int64_t var(int k, int64_t e = 0) {
    return variable(k).holds(e) ? variable(k).integers[e] : -999999;
  }
  double real(int k, int64_t e = 0) {
    return variable(k).holds(e) ? variable(k).reals[e] : -999999.0;
  }
  std::string text(int k, int64_t e = 0) {
    return variable(k).holds(e) ? variable(k).strings[e] : "<none>";
  }
  // Any variable by its number, system variables included.
  int64_t integerAt(int64_t number, int64_t e = 0) { return engine->script.readInteger(number, e); }
  std::string textAt(int64_t number, int64_t e = 0) { return engine->script.readString(number, e); }
  bool aborted() const { return engine->process.abortFlag != 0; }
  std::string lastMessage() const { return sjis::toUtf8Lossy(engine->messages.lastMessage()); }

  GameFiles files;
  std::vector<std::string> boxes;
  std::unique_ptr<Engine> engine;

 private:
  std::unique_ptr<platform::Platform> platform_;
};

}  // namespace vx::script::testing
