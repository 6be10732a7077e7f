// Cost of showing a frame in the headless backend (every end-to-end test pays it),
// next to a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

using namespace vx::platform;

struct Frame {
  Frame(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4) {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
  }
  int width, height;
  std::vector<uint8_t> pixels;
  PictureView view() const { return {pixels.data(), width, height, width * 4}; }
};

// Arguments: client width, client height, filter (0 nearest, 1 bilinear); the
// picture is 1280 x 720.
void BM_HeadlessPresent(benchmark::State& state) {
  Frame frame(1280, 720);
  auto platform = createHeadlessPlatform();
  auto window =
      platform->createWindow(0, WindowConfig{"bench", int(state.range(0)), int(state.range(1))});
  auto filter = state.range(2) ? ScaleFilter::Bilinear : ScaleFilter::Nearest;
  for (auto _ : state) {
    window->present(frame.view(), Rect{0, 0, 1280, 720}, Rect{}, filter);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1) * 4);
}
BENCHMARK(BM_HeadlessPresent)->Args({1280, 720, 0})->Args({1920, 1080, 0})->Args({1920, 1080, 1});

void BM_MemcpyFrame(benchmark::State& state) {
  Frame source(int(state.range(0)), int(state.range(1)));
  std::vector<uint8_t> target(source.pixels.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.pixels.data(), target.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}
BENCHMARK(BM_MemcpyFrame)->Args({1280, 720})->Args({1920, 1080});

}  // namespace
