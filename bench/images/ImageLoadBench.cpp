// Picture loading at 1280x720: each library's decode alone against our whole load into
// a layer (lookup, file read, decode into the surface, alpha-0 rewrite), and .vcg in
// every method with one and two workers (wall time: the workers run beside the
// caller). memcpy of the same bytes is the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "app/Engine.h"
#include "graphics/Layer.h"
#include "graphics/WorkerPool.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/ImageLoader.h"
#include "graphics/images/VcgFormat.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "resources/FileLayer.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"

namespace vx {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// 1280 * 720 * 4 = 3,686,400 bytes of four-channel pixels.
constexpr size_t kBytes = size_t(kWidth) * kHeight * 4;

// A picture with smooth areas and some noise, like a game background: neither the
// best nor the worst case for the compressors.
const std::vector<uint8_t>& picture() {
  // Built once, on the first call; the fixed seed makes every run see the same picture.
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(kBytes);
    std::mt19937 rng(7);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* q = &p[(size_t(y) * kWidth + x) * 4];
        // The noise n lies in -4..4 and is shared by the three colour channels of a pixel.
        const int n = static_cast<int>(rng() % 9) - 4;
        q[0] = static_cast<uint8_t>(std::clamp(x * 255 / kWidth + n, 0, 255));
        q[1] = static_cast<uint8_t>(std::clamp(y * 255 / kHeight + n, 0, 255));
        // The third channel is a checkerboard of 40-pixel squares at 40 or 200, plus the noise.
        q[2] = static_cast<uint8_t>(std::clamp(((x / 40 + y / 40) % 2) * 160 + 40 + n, 0, 255));
        q[3] = 255;
      }
    return p;
  }();
  return pixels;
}

enum class Kind { Png, Jpeg, WebP };
const std::vector<uint8_t>& encoded(Kind kind) {
  // Any call passes all three declarations, so the first call encodes all three formats at once.
  static const std::vector<uint8_t> png =
      codecs::encodePng(picture().data(), kWidth, kHeight, kWidth * 4);
  static const std::vector<uint8_t> jpeg =
      codecs::encodeJpeg(picture().data(), kWidth, kHeight, kWidth * 4, 90);
  static const std::vector<uint8_t> webp =
      codecs::encodeWebP(picture().data(), kWidth, kHeight, kWidth * 4, 4, 90);
  return kind == Kind::Png ? png : kind == Kind::Jpeg ? jpeg : webp;
}
// Each method's file is encoded on first use; an empty vector means not yet made. method must be
// below kVcgMethodCount.
const std::vector<uint8_t>& vcg(int method) {
  static std::vector<uint8_t> files[images::kVcgMethodCount];
  if (files[method].empty())
    files[method] = images::encodeVcg(picture().data(), kWidth, kHeight, kWidth * 4,
                                      static_cast<images::VcgMethod>(method));
  return files[method];
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> out(kBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), picture().data(), kBytes);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_Memcpy);

void BM_LibraryDecode(benchmark::State& state) {
  // Arguments 0, 1 and 2 map to PNG, JPEG and WebP in the enum's order.
  const Kind kind = static_cast<Kind>(state.range(0));
  const auto& file = encoded(kind);
  std::vector<uint8_t> out(kBytes);
  // One decoder object is kept and restarted with start on each iteration.
  codecs::JpegDecoder jpeg;
  for (auto _ : state) {
    bool ok = false;
    if (kind == Kind::Png) {
      ok = codecs::decodePngInto(file, out.data(), kWidth * 4);
    } else if (kind == Kind::Jpeg) {
      codecs::JpegInfo info;
      ok = jpeg.start(file, info) &&
           jpeg.decode(codecs::JpegPlanes::Colour, out.data(), kWidth * 4, kWidth, kHeight);
    } else {
      ok = codecs::decodeWebP(file, out.data(), kWidth, kHeight);
    }
    if (!ok) state.SkipWithError("decode failed");
  }
  state.SetLabel(kind == Kind::Png ? "libpng" : kind == Kind::Jpeg ? "libjpeg-turbo" : "libwebp");
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_LibraryDecode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A headless engine on a folder holding the encoded pictures, with a compositor of
// `workers` threads (whose pool unpacks .vcg parts).
struct LoadFixture {
  // A fixed folder under the temp directory; each fixture rewrites the same files in it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vx-image-bench";
  // Members are built in declaration order, so platform exists before engine is constructed on it.
  std::unique_ptr<platform::Platform> platform = platform::createHeadlessPlatform();
  Engine engine{*platform};
  Layer layer;

  explicit LoadFixture(int workers) {
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
      std::ofstream(dir / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    };
    write("p.png", encoded(Kind::Png));
    write("j.jpg", encoded(Kind::Jpeg));
    write("w.webp", encoded(Kind::WebP));
    for (int m = 0; m < static_cast<int>(images::kVcgMethodCount); ++m)
      write(("v" + std::to_string(m) + ".vcg").c_str(), vcg(m));
    // Both forms of the game directory are set, so the engine finds the files written above by
    // bare name.
    engine.process.gameDirectoryNative = dir.string();
    engine.process.gameDirectory = resources::systemFormOfDirectory(dir);
    // With 0 workers the engine keeps whatever compositor it already had.
    if (workers > 0) engine.compositor = std::make_unique<Compositor>(SimdLevel::Plain, workers);
  }
};

void BM_LoadIntoLayer(benchmark::State& state) {
  static const char* kNames[] = {"p.png", "j.jpg", "w.webp"};
  // One worker, so the library formats load with the same compositor setup as the .vcg cases.
  LoadFixture f(1);
  const char* name = kNames[state.range(0)];
  for (auto _ : state)
    if (images::loadImageIntoLayer(layer_commands::imageLoading(f.engine), f.layer, name, false) !=
        0)
      state.SkipWithError("load failed");
  state.SetLabel(name);
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_LoadIntoLayer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The two parts of a .vcg alone (no file, no surface): method x workers.
void BM_VcgUnpack(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  const int workers = static_cast<int>(state.range(1));
  // The pool is created outside the timed loop, so thread start-up is not measured.
  auto pool = WorkerPool::start(workers);
  images::VcgHeader header;
  // The header is parsed once here; only unpacking is timed.
  images::readVcgHeader(vcg(method), header);
  std::vector<uint8_t> out(kBytes);
  for (auto _ : state)
    if (!images::unpackVcg(header, vcg(method), out.data(), pool.get()).ok())
      state.SkipWithError("unpack failed");
  // The label shows the encoded size in whole KiB, rounded down.
  state.SetLabel("method " + std::to_string(method) + ", " + std::to_string(workers) +
                 " worker(s), " + std::to_string(vcg(method).size() / 1024) + " KiB");
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
// Methods 0 to 3 times 1 or 2 workers gives eight runs; real time is used because the work also
// happens on the pool's threads.
BENCHMARK(BM_VcgUnpack)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_VcgLoadIntoLayer(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  const int workers = static_cast<int>(state.range(1));
  // Each combination builds its own fixture, which rewrites every picture file before timing
  // starts.
  LoadFixture f(workers);
  const std::string name = "v" + std::to_string(method) + ".vcg";
  for (auto _ : state)
    if (images::loadImageIntoLayer(layer_commands::imageLoading(f.engine), f.layer, name, false) !=
        0)
      state.SkipWithError("load failed");
  state.SetLabel("method " + std::to_string(method) + ", " + std::to_string(workers) +
                 " worker(s)");
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_VcgLoadIntoLayer)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vx
