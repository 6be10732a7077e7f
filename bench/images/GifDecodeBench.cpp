// Decoding speed of the GIF reader on a 1280 x 720, 256-colour picture made here by a
// small LZW encoder: smooth gradients with a share of noisy pixels, so the data is
// neither trivially compressible nor random. Also the cost of painting the decoded
// frame onto a B, G, R, A canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/codecs/GifCanvas.h"
#include "graphics/codecs/GifReader.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Packs variable-width codes least significant bit first, as GIF LZW data is laid out; bits_ holds
// the count_ pending bits not yet written as a byte.
class BitWriter {
 public:
  void put(unsigned code, int width) {
    // The code must be below 1 << width, or its high bits would overlap the next code's bits.
    bits_ |= static_cast<uint64_t>(code) << count_;
    count_ += width;
    // Each whole byte is flushed at once, so count_ is below 8 between calls and at most 7 + 12
    // bits are ever pending, well inside 64.
    while (count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::vector<uint8_t> finish() {
    // A partial last byte goes out with zero bits above the data.
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
    // The buffer is moved out, so the writer is meant to be finished only once.
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// Plain GIF LZW with 8-bit indices; clears whenever the table is full.
std::vector<uint8_t> lzwEncode(const std::vector<uint8_t>& indices) {
  constexpr unsigned kClear = 256, kEnd = 257, kLimit = 4096;
  // child[prefix * 256 + byte] is the code for that prefix extended by that byte; 0 marks no
  // entry, since new codes start at 258. The table is 4096 * 256 uint16 values, 2 MiB.
  std::vector<uint16_t> child(kLimit * 256, 0);
  BitWriter out;
  unsigned next = kClear + 2;
  bool afterClear = true;
  // The decoder is one entry behind the encoder except right after a clear code.
  auto width = [&] {
    // Example: when the encoder's next has just become 512, the decoder has only reached 511, so
    // codes stay 9 bits wide; right after a clear both sides are at 258.
    const unsigned decoderNext = afterClear ? next : next - 1;
    int bits = 9;
    while (bits < 12 && decoderNext >= (1u << bits)) ++bits;
    return bits;
  };
  auto emit = [&](unsigned code) {
    out.put(code, width());
    // afterClear is true only while the code just written is the clear code, so only the first
    // code of a fresh table uses next unadjusted.
    afterClear = code == kClear;
  };
  emit(kClear);
  // indices must not be empty.
  unsigned current = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint8_t index = indices[i];
    // The current string plus this byte is already in the table, so it keeps growing without
    // writing anything.
    if (const uint16_t known = child[current * 256 + index]) {
      current = known;
      continue;
    }
    emit(current);
    child[current * 256 + index] = static_cast<uint16_t>(next++);
    // At 4096 the 12-bit table is full; the clear is written at 12 bits and the table restarts at
    // 258.
    if (next == kLimit) {
      emit(kClear);
      std::fill(child.begin(), child.end(), 0);
      next = kClear + 2;
    }
    current = index;
  }
  emit(current);
  emit(kEnd);
  return out.finish();
}

std::vector<uint8_t> makeGif() {
  std::vector<uint8_t> indices(static_cast<size_t>(kWidth) * kHeight);
  uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top byte is below 32 in 32 of 256 cases.
      const bool noisy = (seed >> 24) < 32;  // one pixel in eight
      indices[static_cast<size_t>(y) * kWidth + x] =
          static_cast<uint8_t>(noisy ? seed >> 16 : (x / 5 + y / 3) & 0xFF);
    }
  // GIF89a header: little-endian screen size, then 0xF7, which means a 256-entry global colour
  // table with 8-bit colour resolution, background index 0 and aspect 0.
  std::vector<uint8_t> gif{
      'G',          'I',  'F', '8', '9', 'a', kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF,
      kHeight >> 8, 0xF7, 0,   0};
  for (int i = 0; i < 256; ++i)
    gif.insert(gif.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i * 7)});
  // Image descriptor at 0,0 covering the whole screen, with no local table and no interlace, then
  // an LZW minimum code size of 8.
  gif.insert(gif.end(),
             {0x2C, 0, 0, 0, 0, kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF, kHeight >> 8, 0x00, 8});
  const auto data = lzwEncode(indices);
  // The LZW data is split into sub-blocks of at most 255 bytes, each preceded by its length.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t length = std::min<size_t>(255, data.size() - at);
    gif.push_back(static_cast<uint8_t>(length));
    gif.insert(gif.end(), data.begin() + at, data.begin() + at + length);
  }
  // The zero-length block ends the image data, and 0x3B ends the file.
  gif.insert(gif.end(), {0, 0x3B});
  return gif;
}

const std::vector<uint8_t>& sampleGif() {
  static const std::vector<uint8_t> gif = makeGif();
  return gif;
}

void BM_GifDecode1280x720(benchmark::State& state) {
  const auto& gif = sampleGif();
  for (auto _ : state) {
    auto result = vx::codecs::decodeGif(gif);
    // A decode that succeeds but gives the wrong number of indices also stops the run.
    if (!result.ok() || result.image.frames.at(0).indices.size() != size_t{kWidth} * kHeight) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(result.image.frames[0].indices.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.counters["file_bytes"] = static_cast<double>(gif.size());
}
BENCHMARK(BM_GifDecode1280x720)->Unit(benchmark::kMillisecond);

void BM_GifPaintFrame1280x720(benchmark::State& state) {
  // The frame is decoded once outside the timed loop, so only painting is measured.
  const auto result = vx::codecs::decodeGif(sampleGif());
  std::vector<uint8_t> canvas(size_t{kWidth} * kHeight * 4);
  for (auto _ : state) {
    vx::codecs::paintGifFrame(result.image.frames.at(0), canvas.data(), kWidth, kHeight,
                              size_t{kWidth} * 4, vx::codecs::GifPaint::Replace);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GifPaintFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
