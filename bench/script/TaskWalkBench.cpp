// The cost of walking the task tree once per frame: N tasks that each run one WAIT
// per frame (plus the jump back to it), in nanoseconds per task per frame. The tasks
// are made by the script in its first frame; only the later frames are timed.
#include <benchmark/benchmark.h>

#include <string>

#include "ScriptFixture.h"

namespace {

std::string waitingTasks(int64_t count) {
  return "global int i\n*SYSTEM_START\ni = 0\nwhile i < " + std::to_string(count) +
         "\n  TASK_START \"t\" + str(i), label=\"worker\", order=1\n  i += 1\nend\n"
         "*idle\nWAIT 1\ngoto idle\n"
         "*worker\nWAIT 1\ngoto worker\n";
}

void Script_TaskWalk(benchmark::State& state) {
  const int64_t count = state.range(0);
  vx::bench::ScriptFixture f(waitingTasks(count));
  vx::Engine* engine = f.engine.get();
  engine->script.runFrame();  // creates the tasks
  if (static_cast<int64_t>(engine->script.tasks.root().childCount) != count + 2) {
    state.SkipWithError("tasks were not created");
    return;
  }
  for (auto _ : state) engine->script.runFrame();
  if (engine->process.abortFlag) state.SkipWithError("script stopped");
  state.counters["ns_per_task"] =
      benchmark::Counter(double(state.iterations()) * double(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Script_TaskWalk)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->ArgNames({"tasks"})
    ->Unit(benchmark::kMicrosecond);
