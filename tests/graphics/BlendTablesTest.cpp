// Blend formulas and lookup tables: hand-worked values per mode, and the shared tables.
#include <gtest/gtest.h>

#include "graphics/BlendTables.h"

namespace vx {
namespace {

// Each case is one hand-worked blend: the mode, the destination, the source and the expected
// result.
struct BlendCase {
  int mode, d, s, expected;
};

// Worked by hand from the mode table (d = destination, s = source).
constexpr BlendCase kCases[] = {
    {0, 10, 200, 200},   {1, 100, 200, 255},  // min(s + d, 255)
    {1, 10, 20, 30},     {2, 100, 40, 0},     // max(s - d, 0)
    {2, 40, 100, 60},    {3, 255, 128, 128},  // s d / 255
    {3, 100, 100, 39},   {4, 0, 1, 255},      // d = 0 and s > 0
    {4, 0, 0, 0},        {4, 200, 100, 127},  // 255 * 100 / 200
    {5, 100, 100, 161},                       // 200 - 39
    {6, 30, 40, 40},     {7, 30, 40, 30},     {8, 30, 100, 70},
    {9, 100, 100, 122},                                           // 200 - 2 * 39
    {10, 100, 200, 156},                                          // d < 128: 200 * 200 / 255
    {10, 128, 77, 77},   {10, 200, 0, 143},                       // (399 + 0) mod 256
    {10, 255, 255, 255},                                          // (509 + 2) mod 256
    {11, 100, 128, 200},                                          // 100 * 256 / 128
    {11, 200, 255, 255}, {12, 100, 127, 0},                       // 255 - 155 * 256 / 128 < 0
    {12, 200, 255, 200},                                          // 255 - 55 * 256 / 256
    {13, 100, 100, 0},   {13, 200, 100, 45},  {14, 100, 64, 50},  // s < 128: 100 * 128 / 255
    {14, 100, 128, 100}, {14, 100, 200, 188},  // 2s - 255 + d (510 - 2s) / 255 = 145 + 43
    {15, 100, 128, 100},                       // s = 128 leaves d
    {15, 100, 0, 36},  // t = 16384 - sqrt(156) -> 16371; 100 + floor(-128 t / 32768)
    {16, 100, 0, 0},     {16, 100, 255, 255}, {16, 100, 64, 0},  // (25500 - 32385) / 128 < 0
    {16, 100, 192, 202},                                         // 25500 / 126
    {17, 100, 200, 244},                                         // 400 + 100 - 256
    {18, 100, 40, 80},                                           // s < 128: min(d, 2s)
    {18, 100, 200, 145},                                         // max(d, 2s - 255)
};

TEST(BlendModes, TableHasOneFormulaPerModeInOrder) {
  // Modes are looked up by index, so entry m must carry number m.
  for (int m = 0; m < kBlendModeCount; ++m) EXPECT_EQ(kBlendModes[m].number, m);
}

TEST(BlendModes, HandWorkedValues) {
  BlendTables tables;
  for (const auto& c : kCases) {
    // The formula itself and BlendTables' precomputed table must both give the hand-worked value.
    EXPECT_EQ(kBlendModes[c.mode].formula(c.d, c.s), c.expected)
        << "mode " << c.mode << " d " << c.d << " s " << c.s;
    EXPECT_EQ(tables.blend(c.mode, c.d, c.s), c.expected) << "table of mode " << c.mode;
  }
}

TEST(BlendModes, EveryResultIsAByte) {
  // Every mode is sampled at every third source value and every fifth destination value.
  for (int m = 0; m < kBlendModeCount; ++m)
    for (int s = 0; s < 256; s += 3)
      for (int d = 0; d < 256; d += 5) {
        const int r = kBlendModes[m].formula(d, s);
        // Results must fit a byte for every mode, not only in the hand-worked cases.
        ASSERT_GE(r, 0) << m;
        ASSERT_LE(r, 255) << m;
      }
}

TEST(BlendTables, SharedArithmeticTables) {
  BlendTables t;
  // The delta256 cases fit trunc(a (b - 255) / 256): 256 * -255 / 256 = -255, and 100 * 256 / 256
  // = 100 for b = 511.
  EXPECT_EQ(t.delta256(256, 0), -255);
  EXPECT_EQ(t.delta256(100, 0), -99);  // trunc(-25500 / 256) = -99
  EXPECT_EQ(t.delta256(100, 511), 100);
  // delta255 divides by 255 instead: 128 * (300 - 255) / 255 = 22.6, truncated to 22.
  EXPECT_EQ(t.delta255(255, 0), -255);
  EXPECT_EQ(t.delta255(128, 300), 22);  // 128 * 45 / 255
  // product(a, b) fits a b / 255: 128 * 128 / 255 = 64.25, giving 64.
  EXPECT_EQ(t.product(255, 255), 255);
  EXPECT_EQ(t.product(128, 128), 64);
  // quotient(a, b) fits b * 256 / a: 10 * 256 / 3 = 853.3, giving 853.
  EXPECT_EQ(t.quotient(1, 255), 255 * 256);
  EXPECT_EQ(t.quotient(255, 255), 256);
  EXPECT_EQ(t.quotient(3, 10), 853);
}

}  // namespace
}  // namespace vx
