// What the layer effects keep between uses, one per engine: the generator of the
// pixel shuffle, the swirl's distance table, the scratch rows of the blurs and a
// spare surface, so that effects repeated every frame stop allocating once the
// sizes settle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/effects/Blurs.h"

namespace vx::effects {

// The classic C library generator: a 32-bit linear congruential state whose bits
// 16 ... 30 are the result, so every value lies in 0 ... 32767.
class ShuffleRandom {
 public:
  static constexpr int kLargest = 32767;
  explicit ShuffleRandom(uint32_t seed = 1) : state_(seed) {}
  void seed(uint32_t seed) { state_ = seed; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// Truncated distances from the centre (width / 2, height / 2) of a box, built for one
// size and rebuilt only when the size changes.
class SwirlDistances {
 public:
  const uint32_t* forSize(int width, int height);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> table_;
};

struct EffectState {
  // Seeds the shuffle from the time of day, as at start-up.
  EffectState();

  ShuffleRandom random;
  SwirlDistances swirl;
  // Working buffers of the blurs, the mosaic's bands, the waves' offsets and the
  // swirl's turn table, kept at their largest size.
  BlurScratch blur;
  std::vector<int> columns, rows;
  std::vector<int> offsets;
  // A surface left over from the last result delivered, taken again when a result of
  // its size is needed.
  std::unique_ptr<LayerSurface> spare;
};

}  // namespace vx::effects
