// Whole frames of the main loop on the headless platform (virtual clock, so no real
// waiting), with the frames on the main thread and on a frame thread of their own:
// the difference is what the turn-taking between the two threads costs per frame.
#include <benchmark/benchmark.h>

#include "../script/ScriptFixture.h"
#include "app/MainLoop.h"

namespace {

constexpr const char* kCountingScript =
    "global int n\n*SYSTEM_START\n*again\nn += 1\nWAIT 1\ngoto again\n";
constexpr uint64_t kFramesPerRun = 600;

void BM_LoopFrames(benchmark::State& state) {
  const bool frameThread = state.range(0) != 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vx::bench::ScriptFixture f(kCountingScript);
    vx::Engine& engine = *f.engine;
    engine.settings.game.frameThread = frameThread;
    engine.windows.main().logicalWidth = 32;
    engine.windows.main().logicalHeight = 32;
    vx::createMainWindow(engine, true);
    engine.playClocks.reset();
    engine.pacer.start();
    vx::FrameObserver observer;
    observer.afterFrame = [&](uint64_t frame, bool) {
      if (frame >= kFramesPerRun) vx::requestCloseByProgram(engine);
    };
    state.ResumeTiming();
    vx::runMainLoop(engine, observer);
    frames += engine.frame.frameCounter;
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopFrames)->Arg(0)->Arg(1)->ArgName("frame_thread")->Unit(benchmark::kMillisecond);

}  // namespace
