// The script machine's dispatch speed: tight counted loops of integer arithmetic and
// of string concatenation, in nanoseconds per executed instruction, next to the same
// loops in Lua 5.4 run in the same process.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "ScriptFixture.h"

namespace {

constexpr int kIterations = 100000;
// A while loop runs its header (IF), the two assignments and the repeat (CONTINUE).
constexpr int kInstructionsPerIteration = 4;

// The script is compiled and loaded before timing; each runFrame runs one full loop of kIterations
// and stops at WAIT 1.
void runScript(benchmark::State& state, const std::string& body) {
  vx::bench::ScriptFixture f(body);
  for (auto _ : state) f.engine->script.runFrame();
  // Checked once after the loop; an abort during timing still yields the timings gathered so far.
  if (f.engine->process.abortFlag) state.SkipWithError("script stopped");
  // kIsRate with kInvert reports seconds per unit; for example 2 ms per frame over 100000 * 4
  // instructions shows as 5 ns.
  state.counters["ns_per_instruction"] =
      benchmark::Counter(double(state.iterations()) * kIterations * kInstructionsPerIteration,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ns_per_iteration"] =
      benchmark::Counter(double(state.iterations()) * kIterations,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::string kN = std::to_string(kIterations);

void Script_IntegerLoop(benchmark::State& state) {
  // After the loop, WAIT 1 ends the frame and goto SYSTEM_START restarts from zero on the next
  // runFrame.
  runScript(state, "global int i\nglobal int sum\n*SYSTEM_START\ni = 0\nsum = 0\nwhile i < " + kN +
                       "\n  sum += i * 3 + 1\n  i += 1\nend\nWAIT 1\ngoto SYSTEM_START\n");
}
void Script_StringLoop(benchmark::State& state) {
  runScript(
      state,
      "global int i\nglobal string s\nglobal string t\n*SYSTEM_START\ni = 0\nt = \"hello world\"\n"
      "while i < " +
          kN + "\n  s = t + \"xyz\"\n  i += 1\nend\nWAIT 1\ngoto SYSTEM_START\n");
}

void runLua(benchmark::State& state, const std::string& chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The chunk is compiled once; on failure the compile message becomes the skip reason.
  if (luaL_loadstring(L, chunk.c_str()) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  // luaL_ref pops the compiled function into the registry, where it stays across iterations.
  int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    // lua_pcall pops the function it calls, so it is pushed again from the registry on each
    // iteration.
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  lua_close(L);
  // Only a per-iteration counter is kept here, since no instruction count is defined for the Lua
  // loops.
  state.counters["ns_per_iteration"] =
      benchmark::Counter(double(state.iterations()) * kIterations,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Lua_IntegerLoop_Globals(benchmark::State& state) {
  runLua(state, "i = 0 sum = 0 while i < " + kN + " do sum = sum + i * 3 + 1 i = i + 1 end");
}
void Lua_IntegerLoop_Locals(benchmark::State& state) {
  runLua(state,
         "local i = 0 local sum = 0 while i < " + kN + " do sum = sum + i * 3 + 1 i = i + 1 end");
}
void Lua_StringLoop_Globals(benchmark::State& state) {
  runLua(state, "i = 0 t = 'hello world' while i < " + kN + " do s = t .. 'xyz' i = i + 1 end");
}

}  // namespace

// Registration order decides the report order, so each script loop is listed next to its Lua
// counterparts.
BENCHMARK(Script_IntegerLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_IntegerLoop_Globals)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_IntegerLoop_Locals)->Unit(benchmark::kMillisecond);
BENCHMARK(Script_StringLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_StringLoop_Globals)->Unit(benchmark::kMillisecond);
