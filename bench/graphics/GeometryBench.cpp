// LAYER_DRAW's geometry and blit operations at 1280x720, beside pixman in the same
// run: the crossfade and draw-over blits against pixman's OVER, the bilinear resampling
// (720p to 1080p) against pixman's bilinear filter, and the bicubic and Lanczos-2
// resamplings against pixman's separable-convolution filters with the same kernels.
// Nearest, supersampled (on the workers) and the rotations are measured for reference.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "graphics/BlendTables.h"
#include "graphics/effects/LayerBlits.h"
#include "graphics/effects/Resamplers.h"
#include "graphics/effects/Rotation.h"

namespace vx {
namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kBigW = 1920, kBigH = 1080;

// A picture like a sprite sheet or a character: runs of opaque pixels, runs of clear
// ones and soft edges between them.
std::unique_ptr<LayerSurface> spriteLike(int w, int h, uint32_t seed) {
  auto s = LayerSurface::allocate(w, h, "bench");
  // A fixed seed per call keeps every run drawing the same picture.
  std::mt19937 rng(seed);
  auto* words = reinterpret_cast<uint32_t*>(s->data());
  // Starts opaque. About one pixel in 64 then switches the alpha for the run that follows, picking
  // clear, opaque (twice as likely) or a random soft value.
  uint32_t alpha = 255;
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    if (rng() % 64 == 0)
      alpha = std::array<uint32_t, 4>{0, 255, 255, static_cast<uint32_t>(rng() & 0xFF)}[rng() % 4];
    // Only the low 24 colour bits are random, and the run's alpha fills the top byte.
    words[i] = (rng() & 0xFFFFFF) | alpha << 24;
  }
  return s;
}

std::unique_ptr<LayerSurface> opaqueNoise(int w, int h, uint32_t seed) {
  auto s = LayerSurface::allocate(w, h, "bench");
  std::mt19937 rng(seed);
  auto* words = reinterpret_cast<uint32_t*>(s->data());
  // Forcing the top byte to 0xFF makes every pixel fully opaque.
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) words[i] = rng() | 0xFF000000u;
  return s;
}

pixman_image_t* pixmanOf(LayerSurface& s) {
  // pixman draws straight into the surface's own memory, with the row stride taken from its pitch
  // in bytes. The surface must outlive the returned image.
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width(), s.height(),
                                  reinterpret_cast<uint32_t*>(s.data()),
                                  static_cast<int>(s.pitch()));
}

const BlendTables& tables() {
  // A function-local static is built on first use and shared by both blit benchmarks, so table
  // construction is never timed.
  static const BlendTables t;
  return t;
}

void setPixels(benchmark::State& state, int64_t pixels) {
  // Items are pixels, so the report reads as pixels per second.
  state.SetItemsProcessed(state.iterations() * pixels);
}

// ---- blits ------------------------------------------------------------------------

void BM_Crossfade(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  auto t = spriteLike(kW, kH, 1), u = spriteLike(kW, kH, 2), out = spriteLike(kW, kH, 3);
  effects::BlitContext context{tables(), level};
  for (auto _ : state) {
    effects::crossfade(context, *t, *u, *out, 0, 0, 99);
    // ClobberMemory stops the compiler from treating the destination writes as dead.
    benchmark::ClobberMemory();
  }
  setPixels(state, int64_t{kW} * kH);
}

void BM_DrawOver(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  auto src = spriteLike(kW, kH, 4), dst = opaqueNoise(kW, kH, 5);
  effects::BlitContext context{tables(), level};
  for (auto _ : state) {
    effects::drawOver(context, *src, 256, *dst, 0, 0);
    benchmark::ClobberMemory();
  }
  setPixels(state, int64_t{kW} * kH);
}

// Times pixman drawing `s` onto `d` (width x height) with `op`; releases both images.
void timePixman(benchmark::State& state, pixman_op_t op, pixman_image_t* s, pixman_image_t* d,
                int width, int height) {
  // Takes ownership of both images and releases them after the loop.
  for (auto _ : state) {
    pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, width, height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  setPixels(state, int64_t{width} * height);
}

void BM_PixmanOver(benchmark::State& state) {
  // Seeds 4 and 5 match BM_DrawOver, so both compose identical pictures.
  auto src = spriteLike(kW, kH, 4), dst = opaqueNoise(kW, kH, 5);
  timePixman(state, PIXMAN_OP_OVER, pixmanOf(*src), pixmanOf(*dst), kW, kH);
}

// ---- resampling 720p to 1080p -------------------------------------------------------

enum Filter { kNearest, kBilinear, kBicubic, kSupersampled, kLanczos };

void BM_Resample(benchmark::State& state) {
  const auto filter = static_cast<Filter>(state.range(0));
  const auto level = static_cast<SimdLevel>(state.range(1));
  auto src = opaqueNoise(kW, kH, 6);
  auto out = LayerSurface::allocate(kBigW, kBigH, "bench");
  // The pool is started outside the loop, so thread start-up is never timed. Only the supersampled
  // case uses it.
  auto pool = WorkerPool::start(
      WorkerPool::threadCountFor(static_cast<int>(std::thread::hardware_concurrency()), true));
  // Spans 0 to 100 × 1279 = 127900 across and 100 × 719 = 71900 down, the same factor of 100 the
  // supersampled call applies to the result size.
  const effects::SourceWindow window{0, 0, 100 * (kW - 1), 100 * (kH - 1)};
  const effects::ResultSize size{kBigW, kBigH};
  for (auto _ : state) {
    switch (filter) {
      case kNearest:
        effects::resampleNearest(*src, window, *out, size);
        break;
      case kBilinear:
        effects::resampleBilinear(*src, window, *out, size, level);
        break;
      case kBicubic:
        effects::resampleBicubic(*src, window, *out, size, level);
        break;
      case kSupersampled:
        effects::resampleSupersampled(*pool, *src, window, *out, size, 100 * kBigW, 100 * kBigH);
        break;
      case kLanczos:
        // This call takes no source window and works on the whole source.
        effects::resampleLanczos2(*src, *out, size, level);
        break;
    }
    benchmark::ClobberMemory();
  }
  // Counted in output pixels, 1920 × 1080 per iteration.
  setPixels(state, int64_t{kBigW} * kBigH);
}

// pixman scaling the same picture to 1080p: 0 bilinear, 1 separable cubic, 2
// separable Lanczos-2 (kernels as reconstruction filters, sampled at each pixel),
// 3 nearest.
void BM_PixmanResample(benchmark::State& state) {
  auto src = opaqueNoise(kW, kH, 6);
  auto out = LayerSurface::allocate(kBigW, kBigH, "bench");
  pixman_image_t* s = pixmanOf(*src);
  pixman_image_t* d = pixmanOf(*out);
  pixman_transform_t scale;
  // pixman's transform maps destination coordinates to source ones. The factor is therefore source
  // over destination, 1280 / 1920 = 2/3 on both axes, in 16.16 fixed point.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(kW) / kBigW),
                              pixman_double_to_fixed(static_cast<double>(kH) / kBigH));
  pixman_image_set_transform(s, &scale);
  if (state.range(0) == 0) {
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  } else if (state.range(0) == 3) {
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  } else {
    const pixman_kernel_t kernel =
        state.range(0) == 1 ? PIXMAN_KERNEL_CUBIC : PIXMAN_KERNEL_LANCZOS2;
    int count = 0;
    // The arguments are a scale of 1 on both axes, the kernel as reconstruction filter, an impulse
    // as the sampling filter, and 4 subsample bits, giving 16 phases per axis.
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_int_to_fixed(1), pixman_int_to_fixed(1), kernel, kernel,
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, 4, 4);
    pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    // pixman_image_set_filter copies the parameters, so the array returned by the create call can
    // be freed at once.
    free(params);
  }
  // SRC replaces the destination, so the result does not depend on what the output held before.
  timePixman(state, PIXMAN_OP_SRC, s, d, kBigW, kBigH);
}

void BM_Rotate(benchmark::State& state) {
  auto src = spriteLike(kW, kH, 7);
  auto out = LayerSurface::allocate(kW, kH, "bench");
  const auto sampling = static_cast<effects::RotationSampling>(state.range(0));
  for (auto _ : state) {
    // The second argument is the angle in degrees.
    effects::rotate(*src, *out, state.range(1), sampling);
    benchmark::ClobberMemory();
  }
  setPixels(state, int64_t{kW} * kH);
}

void levels(benchmark::internal::Benchmark* b) {
  // One run for each SIMD level from 0 to kSimdLevelCount − 1.
  for (int level = 0; level < kSimdLevelCount; ++level) b->Arg(level);
}

BENCHMARK(BM_Crossfade)->Apply(levels)->ArgName("level")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOver)->Apply(levels)->ArgName("level")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample)
    ->Args({kNearest, 2})
    ->Args({kBilinear, 0})
    ->Args({kBilinear, 2})
    ->Args({kBicubic, 0})
    ->Args({kBicubic, 1})
    ->Args({kBicubic, 2})
    ->Args({kSupersampled, 0})
    ->Args({kLanczos, 0})
    ->Args({kLanczos, 1})
    ->Args({kLanczos, 2})
    ->ArgNames({"filter", "level"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Values 0 to 3 cover bilinear, cubic, Lanczos-2 and nearest, in BM_PixmanResample's numbering.
BENCHMARK(BM_PixmanResample)->DenseRange(0, 3)->ArgName("filter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate)
    ->Args({0, 30})
    ->Args({1, 30})
    ->Args({2, 30})
    ->Args({2, 90})
    ->ArgNames({"sampling", "degrees"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
