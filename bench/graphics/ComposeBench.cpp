// Composition speed: a full-surface draw of each kind in mode 0 and a table mode, per
// processor level and worker count, at 1280x720 and 1920x1080; a demo-like frame; the
// presenter's scaling to 1920x1080. Reference points in the same run: memcpy of the
// same bytes and pixman's equivalent operators (SRC for the opaque copy, OVER for the
// per-pixel alpha draw, OVER through an a8 mask for the masked one).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/Compositor.h"
#include "graphics/ObjectTrees.h"
#include "graphics/Scaler.h"

namespace vx {
namespace {

std::unique_ptr<LayerSurface> noise(int w, int h, uint32_t seed, bool alpha) {
  auto s = LayerSurface::allocate(w, h, "bench");
  std::mt19937 rng(seed);
  auto* words = reinterpret_cast<uint32_t*>(s->data());
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    uint32_t v = rng();
    if (!alpha) v |= 0xFF000000u;
    words[i] = v;
  }
  return s;
}

bool levelAvailable(benchmark::State& state, SimdLevel level) {
  if (cpuSupports(probeCpu(), level)) return true;
  state.SkipWithError("level not on this processor");
  return false;
}

void setBytes(benchmark::State& state, int w, int h) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * w * h / 1e6, benchmark::Counter::kIsRate);
}

// Args: width, height.
void BM_Memcpy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint8_t> a(static_cast<size_t>(w) * h * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  setBytes(state, w, h);
}

// Args: width, height, kind, mode, level, workers.
void BM_Draw(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const auto kind = static_cast<DrawKind>(state.range(2));
  const int mode = static_cast<int>(state.range(3));
  const auto level = static_cast<SimdLevel>(state.range(4));
  if (!levelAvailable(state, level)) return;
  Compositor compositor(level, static_cast<int>(state.range(5)));
  auto destination = noise(w, h, 1, false);
  auto source = noise(w, h, 2, true);
  auto mask = noise(w, h, 3, false);
  const MaskTable table = buildMaskTable(256, 128, 32);
  RowParams params;
  params.mode = mode;
  params.alpha = 256;
  params.maskTable = table.data();
  const bool masked = kind == DrawKind::OpaqueMasked || kind == DrawKind::PerPixelAlphaMasked;
  const DrawGeometry whole{0, 0, 0, 0, w, h};
  for (auto _ : state)
    compositor.draw(kind, params, *destination, *source, masked ? mask.get() : nullptr, whole);
  setBytes(state, w, h);
  state.SetLabel(std::string(simdLevelName(level)));
}

// Args: width, height, operator (0 SRC, 1 OVER, 2 OVER with an a8 mask).
void BM_Pixman(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto destination = noise(w, h, 1, false);
  auto source = noise(w, h, 2, true);
  std::vector<uint8_t> maskBytes(static_cast<size_t>(w) * h);
  std::mt19937 rng(3);
  for (auto& b : maskBytes) b = static_cast<uint8_t>(rng());
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, w, h, reinterpret_cast<uint32_t*>(destination->data()), w * 4);
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, w, h, reinterpret_cast<uint32_t*>(source->data()), w * 4);
  pixman_image_t* msk =
      pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskBytes.data()), w);
  const int op = static_cast<int>(state.range(2));
  for (auto _ : state)
    pixman_image_composite32(op == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, op == 2 ? msk : nullptr,
                             dst, 0, 0, 0, 0, 0, 0, w, h);
  pixman_image_unref(dst);
  pixman_image_unref(src);
  pixman_image_unref(msk);
  setBytes(state, w, h);
}

Layer& addLayer(ObjectTrees& trees, const std::string& path, std::unique_ptr<LayerSurface> pixels,
                int64_t x, int64_t y, int64_t key) {
  ObjectNode* node = trees.layers.create(path, false, key);
  Layer& layer = makeLayerRecord(*node);
  layer.replaceSurface(std::move(pixels));
  layer.x = x;
  layer.y = y;
  return layer;
}

// Recomposes the whole screen of `trees` (1280x720) once per iteration.
void composeEveryFrame(benchmark::State& state, ObjectTrees& trees, SimdLevel level, int workers) {
  Compositor compositor(level, workers);
  int64_t frame = 0;
  for (auto _ : state) {
    markSetWholeDirty(trees.layers.top());
    compositor.composeSet(trees.layers, trees.layers.top(), ++frame);
    resetDirtyState(trees.layers);
  }
  setBytes(state, 1280, 720);
  state.SetLabel(std::string(simdLevelName(level)));
}

// A frame like the demo's: a background, three characters with per-pixel alpha, a
// half-transparent text window and its text, all recomposed. Args: level, workers.
void BM_DemoFrame(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (!levelAvailable(state, level)) return;
  const int w = 1280, h = 720;
  ObjectTrees trees;
  trees.setupScreen(w, h);
  addLayer(trees, "W0/bg", noise(w, h, 1, false), 0, 0, 0);
  for (int i = 0; i < 3; ++i)
    addLayer(trees, "W0/chara" + std::to_string(i), noise(400, 640, 10 + i, true), 40 + i * 420, 80,
             1)
        .hasAlpha = true;
  Layer& box = addLayer(trees, "W0/window", noise(1200, 200, 20, false), 40, 500, 2);
  box.alpha = 200;
  addLayer(trees, "W0/text", noise(1100, 160, 21, true), 80, 520, 3).hasAlpha = true;
  composeEveryFrame(state, trees, level, static_cast<int>(state.range(1)));
}

// A flashback: a 1280x720 background with a tone and lowered saturation, whose adjusted
// copy is made again every frame. Args: level.
void BM_TonedBackground(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (!levelAvailable(state, level)) return;
  const int w = 1280, h = 720;
  ObjectTrees trees;
  trees.setupScreen(w, h);
  Layer& bg = addLayer(trees, "W0/bg", noise(w, h, 1, false), 0, 0, 0);
  bg.tone = 0xC09060;
  bg.saturation = 48;
  composeEveryFrame(state, trees, level, 1);
}

// Many small sprites over a background, as a particle scene: 800 layers of 8x8 with
// per-pixel alpha on a 1280x720 background, each moved by a pixel per frame (which
// marks the whole screen). Args: workers.
void BM_Sprites(benchmark::State& state) {
  const int w = 1280, h = 720, sprites = 800;
  ObjectTrees trees;
  trees.setupScreen(w, h);
  addLayer(trees, "W0/bg", noise(w, h, 1, false), 0, 0, 0);
  std::mt19937 rng(7);
  std::vector<Layer*> moving;
  for (int i = 0; i < sprites; ++i) {
    Layer& sprite = addLayer(trees, "W0/s" + std::to_string(i), noise(8, 8, 100 + i, true),
                             rng() % (w - 16), rng() % (h - 8), 1);
    sprite.hasAlpha = true;
    moving.push_back(&sprite);
  }
  Compositor compositor(SimdLevel::Sse2, static_cast<int>(state.range(0)));
  int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (Layer* sprite : moving) sprite->x += (frame & 1) ? 1 : -1;
    markSetWholeDirty(trees.layers.top());
    compositor.composeSet(trees.layers, trees.layers.top(), frame);
    resetDirtyState(trees.layers);
  }
}

// Presenter scaling of a 1280x720 set to 1920x1080. Args: bilinear, level, workers.
void BM_Scale(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(1));
  if (!levelAvailable(state, level)) return;
  auto source = noise(1280, 720, 1, false);
  auto out = LayerSurface::allocate(1920, 1080, "display");
  auto pool = WorkerPool::start(static_cast<int>(state.range(2)));
  const ScaleOptions options{state.range(0) != 0, true};
  for (auto _ : state)
    scaleSurface(*pool, level, *source, out->data(), 1920, 1080, out->pitch(), options);
  setBytes(state, 1920, 1080);
  state.SetLabel(std::string(simdLevelName(level)));
}

// The cost of one post-and-wait round through the pool with no row work. Args: workers.
void BM_PoolRoundTrip(benchmark::State& state) {
  auto pool = WorkerPool::start(static_cast<int>(state.range(0)));
  for (auto _ : state)
    pool->run(
        JobCode::DrawOpaque, 720, [](const void*, int, int, int) {}, nullptr);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080});
}

void drawArgs(benchmark::internal::Benchmark* b) {
  for (auto size : {std::pair{1280, 720}, std::pair{1920, 1080}})
    for (int kind : {101, 102, 103, 104})
      for (int mode : {0, 3, 10})
        for (int level = 0; level < kSimdLevelCount; ++level)
          for (int workers : {1, 2, 4})
            b->Args({size.first, size.second, kind, mode, level, workers});
}

void pixmanArgs(benchmark::internal::Benchmark* b) {
  for (auto size : {std::pair{1280, 720}, std::pair{1920, 1080}})
    for (int op : {0, 1, 2}) b->Args({size.first, size.second, op});
}

void levelWorkerArgs(benchmark::internal::Benchmark* b) {
  for (int level = 0; level < kSimdLevelCount; ++level)
    for (int workers : {1, 2, 4}) b->Args({level, workers});
}

void scaleArgs(benchmark::internal::Benchmark* b) {
  for (int bilinear : {0, 1})
    for (int level = 0; level < kSimdLevelCount; ++level)
      for (int workers : {1, 2, 4}) b->Args({bilinear, level, workers});
}

// Process CPU time (every thread's) beside the wall time: a pool that spins shows it there.
BENCHMARK(BM_PoolRoundTrip)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgNames({"workers"})
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Memcpy)->Apply(sizes)->ArgNames({"w", "h"})->UseRealTime();
BENCHMARK(BM_Pixman)->Apply(pixmanArgs)->ArgNames({"w", "h", "op"})->UseRealTime();
BENCHMARK(BM_Draw)
    ->Apply(drawArgs)
    ->ArgNames({"w", "h", "kind", "mode", "level", "workers"})
    ->UseRealTime();
BENCHMARK(BM_TonedBackground)
    ->DenseRange(0, kSimdLevelCount - 1)
    ->ArgName("level")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"workers"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)
    ->Apply(levelWorkerArgs)
    ->ArgNames({"level", "workers"})
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Scale)->Apply(scaleArgs)->ArgNames({"bilinear", "level", "workers"})->UseRealTime();

}  // namespace
}  // namespace vx
