// The YCbCr rows: every processor level gives the plain row's bytes on random data,
// the plain row hits the studio-range end points, and whole pictures of every chroma
// layout, odd sizes and odd left edges convert as pixel-by-pixel references do.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "movie/YuvPicture.h"
#include "movie/YuvRows.h"

namespace vx::movie {
namespace {

// Each byte is the low 8 bits of one Mersenne Twister draw, so a fixed seed gives the same rows on
// every run.
std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Checks each processor level against the plain row set, for both the full-chroma and half-chroma
// row functions.
TEST(YuvRows, EveryLevelGivesThePlainBytesOnRandomRows) {
  // A fixed seed makes any failing row repeat exactly.
  std::mt19937 rng(25);
  const YuvRowSet& plain = yuvRows(SimdLevel::Plain);
  // Covers levels 1 up to kSimdLevelCount - 1, each compared with the row set of SimdLevel::Plain.
  for (int level = 1; level < kSimdLevelCount; ++level) {
    const YuvRowSet& rows = yuvRows(static_cast<SimdLevel>(level));
    // Every length from the empty row up to 70 pixels, so a wider path also meets every leftover
    // tail length.
    for (int pixels = 0; pixels <= 70; ++pixels) {
      // Offsets 0, 1 and 3 shift every input and output pointer off its natural alignment.
      for (int offset : {0, 1, 3}) {
        // The 4 spare bytes keep a read that starts at offset 3 and runs for `pixels` bytes inside
        // the vector.
        const auto y = randomBytes(rng, size_t(pixels) + 4);
        const auto cb = randomBytes(rng, size_t(pixels) + 4);
        const auto cr = randomBytes(rng, size_t(pixels) + 4);
        for (bool half : {false, true}) {
          // Both outputs start as the same 0xAB pattern with 8 bytes to spare, so a byte written
          // outside the row, or left unwritten, by one set only also shows as a mismatch.
          std::vector<uint8_t> want(size_t(pixels) * 4 + 8, 0xAB), got = want;
          // The lambda gives both sets the same offset pointers and the same length, choosing
          // halfChroma or fullChroma by `half`.
          auto run = [&](const YuvRowSet& set, std::vector<uint8_t>& out) {
            (half ? set.halfChroma : set.fullChroma)(out.data() + offset, y.data() + offset,
                                                     cb.data() + offset, cr.data() + offset,
                                                     pixels);
          };
          run(plain, want);
          run(rows, got);
          ASSERT_EQ(got, want) << "level " << level << " pixels " << pixels << " half " << half;
        }
      }
    }
  }
}

TEST(YuvRows, StudioRangeEndsAndPrimaries) {
  struct Case {
    int y, cb, cr;
    uint8_t b, g, r;
  };
  const Case cases[] = {
      {16, 128, 128, 0, 0, 0},         // black
      {235, 128, 128, 255, 255, 255},  // white
      {0, 128, 128, 0, 0, 0},          // below the range clamps
      {255, 128, 128, 255, 255, 255},  // above clamps
      {126, 128, 128, 128, 128, 128},  // mid grey: 9539 * 110 / 8192 = 128.09
      {81, 90, 240, 0, 0, 254},        // BT.601 red (R 254.9, truncated)
  };
  for (const Case& c : cases) {
    // yuvPixel writes four bytes in the order B, G, R, A.
    uint8_t out[4];
    yuvPixel(out, c.y, c.cb, c.cr);
    EXPECT_EQ(out[0], c.b) << c.y << "," << c.cb << "," << c.cr;
    EXPECT_EQ(out[1], c.g) << c.y << "," << c.cb << "," << c.cr;
    EXPECT_EQ(out[2], c.r) << c.y << "," << c.cb << "," << c.cr;
    // Alpha is 255 for every input, including the clamped ones.
    EXPECT_EQ(out[3], 255);
  }
}

// Converts whole pictures at every level and compares each output pixel with yuvPixel fed the luma
// and chroma samples found by shifting its coordinates.
TEST(YuvPicture, EveryLayoutOddSizesAndEdgesMatchPixelByPixel) {
  std::mt19937 rng(7);
  struct Case {
    ChromaLayout layout;
    int hShift, vShift;
  };
  // The shifts are how many bits a luma coordinate drops to index chroma: 4:2:0 halves both
  // directions, 4:2:2 only the width, 4:4:4 neither.
  const Case layouts[] = {
      {ChromaLayout::Yuv420, 1, 1}, {ChromaLayout::Yuv422, 1, 0}, {ChromaLayout::Yuv444, 0, 0}};
  // Odd left edges (x = 1) start a row in the middle of a shared chroma sample, and widths 1, 17
  // and 33 are all odd.
  for (const Case& c : layouts)
    for (int x : {0, 1, 2})
      for (int y : {0, 1})
        for (int w : {1, 17, 33})
          for (int h : {1, 5}) {
            // 48 x 8 holds the largest case: x + w is at most 2 + 33 = 35, and y + h is at most 1
            // + 5 = 6.
            const int codedW = 48, codedH = 8;
            // For 4:2:0 this gives 24 x 4 chroma planes; for 4:2:2 it gives 24 x 8.
            const int chromaW = codedW >> c.hShift, chromaH = codedH >> c.vShift;
            const auto lumaPlane = randomBytes(rng, size_t(codedW * codedH));
            const auto cbPlane = randomBytes(rng, size_t(chromaW * chromaH));
            const auto crPlane = randomBytes(rng, size_t(chromaW * chromaH));
            YuvPicture picture;
            picture.luma = {lumaPlane.data(), codedW};
            picture.cb = {cbPlane.data(), chromaW};
            picture.cr = {crPlane.data(), chromaW};
            picture.layout = c.layout;
            picture.x = x, picture.y = y, picture.width = w, picture.height = h;
            for (int level = 0; level < kSimdLevelCount; ++level) {
              for (bool bottomUp : {false, true}) {
                // Rows are packed with no padding, so the stride passed below is exactly w * 4.
                std::vector<uint8_t> out(size_t(w * h * 4));
                convertPicture(yuvRows(static_cast<SimdLevel>(level)), picture, out.data(),
                               size_t(w) * 4, bottomUp);
                for (int r = 0; r < h; ++r)
                  for (int i = 0; i < w; ++i) {
                    const int ly = y + r, lx = x + i;
                    // For example, 4:2:0 with lx = 3 and ly = 1 reads chroma index (0 * 24) + 1 =
                    // 1.
                    const size_t chroma = size_t((ly >> c.vShift) * chromaW + (lx >> c.hShift));
                    uint8_t want[4];
                    yuvPixel(want, lumaPlane[size_t(ly * codedW + lx)], cbPlane[chroma],
                             crPlane[chroma]);
                    // Bottom-up output stores picture row r at row h - 1 - r, so with h = 5 row 0
                    // lands last, at row 4.
                    const int outRow = bottomUp ? h - 1 - r : r;
                    const uint8_t* got = out.data() + size_t(outRow * w + i) * 4;
                    ASSERT_EQ(0, std::memcmp(got, want, 4))
                        << "layout " << int(c.layout) << " x " << x << " y " << y << " w " << w
                        << " pixel " << i << "," << r;
                  }
              }
            }
          }
}

}  // namespace
}  // namespace vx::movie
