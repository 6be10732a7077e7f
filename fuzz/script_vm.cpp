// Random compiled scripts must not crash the loader, the evaluator or the handlers:
// the input is taken as a script file (sections scrambled with a fixed key) and run
// for a few frames with an instruction limit so that endless loops end.
#include <cstdint>
#include <memory>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "script/ScriptMachine.h"
#include "script/format/CommandTableFile.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessOptions options;
  options.boxLog = [](std::string_view) {};
  options.errorDialogAnswer = platform::ErrorDialogChoice::End;
  static std::unique_ptr<platform::Platform> platform = platform::createHeadlessPlatform(options);
  Engine engine(*platform);
  engine.process.gameDirectoryNative = "/nonexistent-vextal-fuzz";
  script::ScriptMachine& m = engine.script;
  m.commands.assign(script::format::commandTableFileFromTable());
  m.variables.create(1100);
  for (int n = 1000; n < 1100; ++n) {
    script::Variable& v = *m.variables.find(n);
    v.dimensionCount = 1;
    v.dimensions[0] = 4;
    script::VariableTable::allocate(v, static_cast<uint8_t>(1 + n % 3), {});
  }
  m.scripts.names = {"fuzz.vxs"};
  m.scripts.values = {0};
  m.scripts.loaded.resize(1);
  m.scripts.listLoaded = true;
  std::vector<uint8_t> bytes(data, data + size);
  m.files = [&bytes](std::string_view name) {
    if (name == "vxbin\\vxt00000.vbn") return script::LoadedFile{0, bytes};
    return script::LoadedFile{-1, {}};
  };
  m.run.debugMode = true;
  m.run.instructionLimit = 20000;
  script::ScriptTask& system = script::taskOf(*m.tasks.systemTask());
  if (!m.enterScript(system, 0)) return 0;
  for (int frame = 0; frame < 4 && !engine.process.abortFlag; ++frame) m.runFrame();
  return 0;
}
