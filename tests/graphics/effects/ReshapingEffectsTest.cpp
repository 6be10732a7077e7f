// The effects that move pixels: flip, mirror, mosaic, pixel shuffle, waves, swirl.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/Mirrors.h"
#include "graphics/effects/Mosaic.h"
#include "graphics/effects/PixelShuffle.h"
#include "graphics/effects/Swirl.h"
#include "graphics/effects/Waves.h"

namespace vx::effects {
namespace {

using testing::numbered;
using testing::pixelsOf;

// Allocates an output the size of the box, so effects write box-local pixels starting at (0, 0);
// box corners are inclusive, so {0, 0, 9, 2} gives 10 x 3.
std::unique_ptr<LayerSurface> sized(PixelBox box) {
  return LayerSurface::allocate(box.width(), box.height(), "");
}

TEST(Mirrors, MirrorReadsTheMirroredLayerAndFlipCountsRowsFromTheTop) {
  auto in = numbered(4, 3);
  const PixelBox box{1, 1, 2, 2};
  auto mirrored = sized(box);
  mirrorHorizontal(*in, box, *mirrored);
  // Box {1, 1, 2, 2} is two wide, so output column 0 reads the box's right column 2 on the same
  // row y0 = 1.
  EXPECT_EQ(mirrored->argb(0, 0), in->argb(2, 1));  // source column w - 1 - x
  EXPECT_EQ(mirrored->argb(1, 1), in->argb(1, 2));
  auto flipped = sized(box);
  flipVertical(*in, box, *flipped);
  EXPECT_EQ(flipped->argb(0, 0), in->argb(1, 1));  // source row y1 - y: 2 - 1
  EXPECT_EQ(flipped->argb(1, 1), in->argb(2, 0));  // 2 - 2
}

TEST(Mosaic, BandsMeetAtTheCentre) {
  std::vector<int> starts;
  mosaicBands(10, 4, starts);
  // The leftover 2 of 10 after two full bands of 4 is split between both ends.
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 5, 9}));  // [0,1) [1,5) [5,9) [9,10)
  mosaicBands(8, 4, starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 4}));
  // Side 0 yields one-pixel bands, the same as side 1.
  mosaicBands(3, 0, starts);
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 2}));
}

TEST(Mosaic, BlocksTakeTheirMeanColourAndKeepAlpha) {
  auto in = numbered(10, 3);
  // Sides 0 and 1 give one-pixel blocks, so every block's mean is its own pixel and the output
  // equals the input.
  for (int side : {0, 1}) {
    auto out = sized({0, 0, 9, 2});
    std::vector<int> columns, rows;
    mosaic(*in, *out, side, columns, rows);
    EXPECT_EQ(pixelsOf(*out), pixelsOf(*in));
  }
  auto out = sized({0, 0, 9, 2});
  std::vector<int> columns, rows;
  mosaic(*in, *out, 4, columns, rows);
  // Row bands of 3 rows with side 4: offset 1, so [0,1) and [1,3). Block columns 1 ... 4,
  // rows 1 ... 2: green is 100 + x, mean of 101 ... 104 = 102; alpha stays x + y.
  EXPECT_EQ(out->pixel(2, 2)[1], 102);
  EXPECT_EQ(out->pixel(2, 2)[3], 4);
  // Band [0,1) by [0,1) holds a single pixel, so the mean is its own green, 100 + 0.
  EXPECT_EQ(out->pixel(0, 0)[1], 100);  // the one-pixel corner block
}

TEST(PixelShuffle, BelowTwoOnlyCopiesAndAlphaNeverMoves) {
  auto in = numbered(9, 7);
  ShuffleRandom random(5);
  for (int strength : {0, 1}) {
    auto out = sized({0, 0, 8, 6});
    pixelShuffle(*in, *out, strength, random);
    EXPECT_EQ(pixelsOf(*out), pixelsOf(*in));
  }
  auto out = sized({0, 0, 8, 6});
  pixelShuffle(*in, *out, 256, random);
  // With strength 256 at least one colour must change place, or the copy checks above prove
  // nothing.
  EXPECT_NE(pixelsOf(*out), pixelsOf(*in));
  std::vector<uint32_t> before, after;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(out->pixel(x, y)[3], in->pixel(x, y)[3]);
      // Masking to the low 24 bits drops alpha, which is compared in place on the line above; the
      // sorted lists then compare as multisets.
      before.push_back(in->argb(x, y) & 0xFFFFFF);
      after.push_back(out->argb(x, y) & 0xFFFFFF);
    }
  // Colours only trade places.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

TEST(ShuffleRandom, IsTheClassicGeneratorInZeroTo32767) {
  ShuffleRandom random(1);
  // Seed 1 must yield exactly this sequence, so any change to the generator's arithmetic shows
  // here.
  EXPECT_EQ(random.next(), 41);
  EXPECT_EQ(random.next(), 18467);
  EXPECT_EQ(random.next(), 6334);
}

TEST(Waves, RowsShiftBySineAndColumnsByCosineClampedIntoTheBox) {
  auto in = numbered(20, 12);
  const PixelBox box{0, 0, 19, 11};
  // The same offsets vector is handed to every call below and reused between them.
  std::vector<int> offsets;
  // Amplitude 10, phase 45 degrees: at row 0 and column 0 the shift is trunc(7.07) = 7.
  auto horizontal = sized(box);
  wave(*in, box, *horizontal, WaveKind::Horizontal, 10, 45, offsets);
  EXPECT_EQ(horizontal->argb(0, 0), in->argb(7, 0));
  // Column 19 shifted by 7 would read column 26, past x1 = 19, so it clamps to 19.
  EXPECT_EQ(horizontal->argb(19, 0), in->argb(19, 0));
  auto vertical = sized(box);
  wave(*in, box, *vertical, WaveKind::Vertical, 10, 45, offsets);
  EXPECT_EQ(vertical->argb(0, 0), in->argb(0, 7));
  // Row 11 shifted by 7 would read row 18, past y1 = 11, so it clamps to 11.
  EXPECT_EQ(vertical->argb(0, 11), in->argb(0, 11));
  auto both = sized(box);
  wave(*in, box, *both, WaveKind::Double, 10, 45, offsets);
  EXPECT_EQ(both->argb(0, 0), in->argb(7, 7));
  auto still = sized(box);
  // Amplitude 0 makes every shift 0, so even the double wave is a plain copy.
  wave(*in, box, *still, WaveKind::Double, 0, 45, offsets);
  EXPECT_EQ(pixelsOf(*still), pixelsOf(*in));
}

TEST(Swirl, ZeroCopiesTheBoxAndATurnKeepsTheCentre) {
  auto in = numbered(9, 7);
  const PixelBox box{1, 1, 7, 5};
  SwirlDistances distances;
  std::vector<int> table;
  auto out = sized(box);
  swirl(*in, box, *out, 0, distances, table);
  for (int v = 0; v < 5; ++v)
    for (int u = 0; u < 7; ++u) EXPECT_EQ(out->argb(u, v), in->argb(u + 1, v + 1));
  // Reuses the distances and table left by the zero-angle call; with RW = 7 and RH = 5 the centre
  // is (3, 2).
  swirl(*in, box, *out, 900, distances, table);
  EXPECT_EQ(out->argb(3, 2), in->argb(4, 3));  // the centre (RW / 2, RH / 2) stays
  // The pixel just right of the centre must move, so the turn is not a copy.
  EXPECT_NE(out->argb(4, 2), in->argb(5, 3));
}

}  // namespace
}  // namespace vx::effects
