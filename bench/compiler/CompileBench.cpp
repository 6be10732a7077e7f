// Compiler throughput on a generated script, and decoding a compiled script as the
// player's loader does (unscramble and parse).
#include <benchmark/benchmark.h>

#include <string>

#include "script/format/ScriptFiles.h"
#include "vxtool/compiler/GameCompiler.h"

namespace {

std::string generatedScript(int blocks) {
  std::string s = "global int a\nglobal int b[10]\nglobal string t\n*SYSTEM_START\n";
  for (int i = 0; i < blocks; ++i) {
    std::string n = std::to_string(i);
    s += "*label" + n + "\n";
    s += "a = (a + " + n + ") * 3 % 1000\n";
    s += "if a > 500 && b[a % 10] != 2\n  b[a % 10] += 1\nelif a < 10\n  t = t + \"x\"\nelse\n  a "
         "-= 1\nend\n";
    s += "loop 3\n  LAYER name=\"bg\" x+=1 alpha=256\nend\n";
  }
  return s;
}

void BM_CompileScript(benchmark::State& state) {
  std::string source = generatedScript(int(state.range(0)));
  size_t lines = 0;
  // Counts newline characters, header lines included. Each block adds 12 lines (label, assignment,
  // seven for the if/elif/else, three for the loop), so the argument 1000 gives 4 + 12 × 1000 =
  // 12004 lines.
  for (char c : source) lines += c == '\n';
  for (auto _ : state) {
    // A fresh game and diagnostics object each iteration, so every compile starts from nothing.
    vx::compiler::CompiledGame game;
    vx::compiler::Diagnostics d;
    bool ok = vx::compiler::compileSingleScript(source, game, d);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompileScript)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DecodeScript(benchmark::State& state) {
  vx::compiler::CompiledGame game;
  vx::compiler::Diagnostics d;
  // Compiled once outside the timed loop, so the loop measures decoding alone.
  vx::compiler::compileSingleScript(generatedScript(1000), game, d);
  // at() throws std::out_of_range if the compile did not write a file under this name.
  const auto& bytes = game.files.at("vxbin/vxt00000.vbn");
  // The key comes from the title code the compiler stored, so it matches the bytes being decoded.
  auto key = vx::script::format::scriptKeyFromTitleCode(game.titleCode);
  for (auto _ : state) {
    vx::script::format::ScriptFile file;
    benchmark::DoNotOptimize(vx::script::format::decodeScript(bytes, key, file).ok());
  }
  // Bytes processed are iterations times the compiled file's size, so the report is a decode rate.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeScript)->Unit(benchmark::kMicrosecond);

}  // namespace
