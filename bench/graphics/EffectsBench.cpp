// Speed of the effects that transitions repeat every frame, at 1280x720 per processor
// level: the radius-8 box blur (goal: at most 2 ms) and brightness, tone and saturation
// (a raised saturation, the case where vector registers can fall back).
#include <benchmark/benchmark.h>

#include <random>

#include "graphics/effects/Blurs.h"
#include "graphics/effects/ColourFilters.h"

namespace vx {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::unique_ptr<LayerSurface> picture() {
  auto s = LayerSurface::allocate(kWidth, kHeight, "bench");
  std::mt19937 rng(3);
  // A smooth picture with some noise, closer to a scene than pure noise.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      s->setArgb(x, y,
                 0xFF000000u | ((x / 5 + rng() % 16) & 0xFF) << 16 | ((y / 3) & 0xFF) << 8 |
                     ((x + y) & 0xFF));
  return s;
}

bool levelAvailable(benchmark::State& state, SimdLevel level) {
  if (cpuSupports(probeCpu(), level)) return true;
  state.SkipWithError("level not on this processor");
  return false;
}

void report(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                         benchmark::Counter::kIsRate);
}

const effects::PixelBox kWhole{0, 0, kWidth - 1, kHeight - 1};

template <effects::BlurKind Kind>
void BM_BoxBlurRadius8(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (!levelAvailable(state, level)) return;
  auto in = picture();
  auto out = LayerSurface::allocate(kWidth, kHeight, "bench");
  effects::BlurScratch scratch;
  for (auto _ : state) {
    effects::blur(*in, kWhole, *out, Kind, 8, false, effects::filterRows(level), scratch);
    benchmark::DoNotOptimize(out->data());
  }
  report(state);
}

template <int Which>
void BM_ColourFilter(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (!levelAvailable(state, level)) return;
  auto in = picture();
  auto out = LayerSurface::allocate(kWidth, kHeight, "bench");
  const effects::FilterRowSet& rows = effects::filterRows(level);
  for (auto _ : state) {
    if constexpr (Which == 0) effects::brightness(*in, kWhole, *out, 170, rows);
    if constexpr (Which == 1) effects::tone(*in, kWhole, *out, 0xC06030, rows);
    if constexpr (Which == 2) effects::saturation(*in, kWhole, *out, 60, rows);
    if constexpr (Which == 3) effects::saturation(*in, kWhole, *out, 200, rows);
    benchmark::DoNotOptimize(out->data());
  }
  report(state);
}

void levels(benchmark::internal::Benchmark* b) {
  b->ArgName("level")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BoxBlurRadius8<effects::BlurKind::Box>)->Name("BM_BoxBlurRadius8")->Apply(levels);
// The weighted blur and the soft shadow built on it.
BENCHMARK(BM_BoxBlurRadius8<effects::BlurKind::Weighted>)
    ->Name("BM_WeightedBlurRadius8")
    ->Apply(levels);
BENCHMARK(BM_BoxBlurRadius8<effects::BlurKind::Shadow>)->Name("BM_ShadowRadius8")->Apply(levels);
// Its two passes alone.
BENCHMARK(BM_BoxBlurRadius8<effects::BlurKind::HorizontalBox>)
    ->Name("BM_BoxBlurRowsRadius8")
    ->Apply(levels);
BENCHMARK(BM_BoxBlurRadius8<effects::BlurKind::VerticalBox>)
    ->Name("BM_BoxBlurColumnsRadius8")
    ->Apply(levels);
BENCHMARK(BM_ColourFilter<0>)->Name("BM_Brightness")->Apply(levels);
BENCHMARK(BM_ColourFilter<1>)->Name("BM_Tone")->Apply(levels);
BENCHMARK(BM_ColourFilter<2>)->Name("BM_SaturationLowered")->Apply(levels);
BENCHMARK(BM_ColourFilter<3>)->Name("BM_SaturationRaised")->Apply(levels);

}  // namespace
}  // namespace vx
