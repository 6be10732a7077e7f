// SAVE and LOAD of a typical save: 10,000 integer variables and 1,000 strings (two
// group blocks) and one 1280x720 layer picture, written to a file and read back.
// The picture's zlib stream is also made by plain zlib at level 9 in the same run, for
// the size and speed the libdeflate writer is measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "resources/codecs/Deflate.h"
#include "resources/codecs/Zlib.h"
#include "save/LayerImageBlock.h"
#include "save/SaveFiles.h"
#include "save/VariableBlocks.h"

namespace {

using namespace vx;

constexpr int kIntegers = 10'000, kStrings = 1'000, kWidth = 1280, kHeight = 720;
constexpr int64_t kFirst = 1000;

struct SaveScene {
  script::VariableTable table;
  std::vector<uint8_t> pixels;
  std::filesystem::path file = std::filesystem::temp_directory_path() / "vx-save-bench.sd";

  SaveScene() {
    table.create(kFirst + kIntegers + kStrings);
    std::mt19937 random(7);
    for (int i = 0; i < kIntegers + kStrings; ++i) {
      script::Variable& v = *table.find(kFirst + i);
      v.group = 1;
      v.dimensionCount = 1;
      v.dimensions[0] = 1;
      if (i < kIntegers) {
        script::VariableTable::allocate(v, script::kKindInteger,
                                        {static_cast<int64_t>(random() % 100000), 0.0, {}});
      } else {
        script::VariableTable::allocate(v, script::kKindString, {});
        v.strings[0] = "flag text " + std::to_string(random() % 100000) + " of the story so far";
      }
    }
    // A picture like a game screen: smooth gradients with some detail on top.
    pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        const bool detail = ((x / 40 + y / 30) % 7 == 0);
        p[0] = static_cast<uint8_t>(x * 255 / kWidth + (detail ? random() % 32 : 0));
        p[1] = static_cast<uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<uint8_t>((x + y) / 8);
        p[3] = 255;
      }
  }
  platform::PictureView picture() const { return {pixels.data(), kWidth, kHeight, kWidth * 4}; }
};

SaveScene& scene() {
  static SaveScene s;
  return s;
}

void captureAll(save::WaitingBlocks& waiting) {
  SaveScene& s = scene();
  save::PlainSaveVariables vars(s.table);
  save::captureGroup(vars, script::kKindInteger, 1, waiting.blocks[1]);
  save::captureGroup(vars, script::kKindString, 1, waiting.blocks[2]);
  save::captureLayerImage(s.picture(), waiting.blocks[3]);
}

void BM_Save(benchmark::State& state) {
  auto files = platform::createFileReplacer();
  std::filesystem::remove(scene().file);
  size_t bytes = 0;
  for (auto _ : state) {
    save::WaitingBlocks waiting;
    captureAll(waiting);
    // A fresh file each time: the first SAVE of a game, not a rewrite.
    std::filesystem::remove(scene().file);
    save::writeSaveFile(*files, scene().file, waiting, {});
    bytes = std::filesystem::file_size(scene().file);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  auto files = platform::createFileReplacer();
  save::WaitingBlocks waiting;
  captureAll(waiting);
  std::filesystem::remove(scene().file);
  save::writeSaveFile(*files, scene().file, waiting, {});
  save::PlainSaveVariables vars(scene().table);
  std::vector<uint8_t> surface(static_cast<size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) {
    const auto image = save::readSaveFile(scene().file);
    save::FoundBlock block;
    save::findBlock(*image, 1, "LOAD", "block", block);
    save::restoreGroupBlock(vars, block, {});
    save::findBlock(*image, 2, "LOAD", "block", block);
    save::restoreGroupBlock(vars, block, {});
    save::findBlock(*image, 3, "LOAD", "block", block);
    save::StoredImage picture;
    save::readLayerImage(block, picture);
    std::memcpy(surface.data(), picture.pixels.data(), picture.pixels.size());
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The layer picture's stream alone, by each writer at level 9.
template <bool kLibdeflate>
void BM_PictureLevel9(benchmark::State& state) {
  const std::vector<uint8_t>& source = scene().pixels;
  std::vector<uint8_t> out(codecs::zlibCompressBound(static_cast<uint32_t>(source.size())));
  uint32_t length = 0;
  for (auto _ : state) {
    length = static_cast<uint32_t>(out.size());
    if (kLibdeflate)
      codecs::deflateCompress(out.data(), length, source.data(),
                              static_cast<uint32_t>(source.size()), 9);
    else
      codecs::zlibCompress(out.data(), length, source.data(), static_cast<uint32_t>(source.size()),
                           9);
  }
  state.counters["stream_bytes"] = length;
}
BENCHMARK(BM_PictureLevel9<true>)
    ->Name("BM_PictureLevel9/libdeflate")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLevel9<false>)->Name("BM_PictureLevel9/zlib")->Unit(benchmark::kMillisecond);

}  // namespace
