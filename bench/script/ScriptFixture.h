// An engine on the headless platform with one compiled script loaded, for the script
// benchmarks. Throws when the script does not compile or load.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "script/ScriptMachine.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::bench {

struct ScriptFixture {
  std::unique_ptr<vx::platform::Platform> platform;
  std::unique_ptr<vx::Engine> engine;
  vx::compiler::CompiledGame game;

  explicit ScriptFixture(const std::string& body) {
    vx::platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platform = vx::platform::createHeadlessPlatform(options);
    engine = std::make_unique<vx::Engine>(*platform);
    vx::compiler::Diagnostics d;
    if (!vx::compiler::compileSingleScript(body, game, d)) throw std::runtime_error(d.text());
    engine->script.files = [this](std::string_view name) {
      std::string key(name);
      for (char& c : key)
        if (c == '\\') c = '/';
      auto it = game.files.find(key);
      return it == game.files.end() ? vx::script::LoadedFile{-1, {}}
                                    : vx::script::LoadedFile{0, it->second};
    };
    engine->process.titleCode = game.titleCode;
    if (engine->script.loadCompiledData() != 0) throw std::runtime_error("load failed");
  }
};

}  // namespace vx::bench
