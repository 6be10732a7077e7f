// The effects' row routines: every vector level gives the plain routine's bytes on
// random rows of every length up to a few registers, and the plain routines agree
// with the layer tone and saturation steps they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "graphics/ColourAdjust.h"
#include "graphics/effects/FilterRows.h"

namespace vx::effects {
namespace {

std::vector<uint8_t> randomBytes(std::mt19937& random, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Each level's set against the plain set, for every routine, on lengths 0 ... 37 and
// on rows that start one byte off alignment.
TEST(FilterRows, EveryLevelGivesThePlainBytes) {
  const FilterRowSet& plain = plainFilterRows();
  std::mt19937 random(7);
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    // A level the CPU lacks is skipped, so on such a machine nothing is checked for it.
    if (!cpuSupports(probeCpu(), level)) continue;
    const FilterRowSet& set = filterRows(level);
    SCOPED_TRACE(std::string(simdLevelName(level)));
    for (int pixels = 0; pixels <= 37; ++pixels) {
      // The buffer holds one byte more than the row, and `in` starts at its second byte, so every
      // routine reads a row one byte off the vector's start. Lengths 0 to 37 cover rows shorter
      // than one register, tails left after whole registers, and several registers.
      const std::vector<uint8_t> buffer = randomBytes(random, static_cast<size_t>(pixels) * 4 + 1);
      const uint8_t* in = buffer.data() + 1;
      // Both outputs start zeroed and equal, so any byte a routine leaves unwritten still compares
      // equal.
      std::vector<uint8_t> expected(static_cast<size_t>(pixels) * 4 + 1), actual(expected.size());
      auto same = [&](const char* what) {
        EXPECT_EQ(actual, expected) << what << ", " << pixels << " pixels";
      };
      // The deltas take in both ends of the range, no change at 0, and a value in between.
      for (int delta : {-128, -1, 0, 77, 128}) {
        plain.brightness(expected.data(), in, pixels, delta);
        set.brightness(actual.data(), in, pixels, delta);
        same("brightness");
      }
      for (uint32_t rgb : {0x000000u, 0x808080u, 0xFF00FFu, 0x12A4FEu, 0x7F8081u}) {
        const ToneAmounts amounts = toneAmounts(rgb);
        plain.tone(expected.data(), in, pixels, amounts);
        set.tone(actual.data(), in, pixels, amounts);
        same("tone");
      }
      // The levels take in both ends, 0 and 256, and the values on either side of 128.
      for (int g : {0, 1, 64, 127, 128, 129, 200, 255, 256}) {
        plain.saturation(expected.data(), in, pixels, g);
        set.saturation(actual.data(), in, pixels, g);
        same("saturation");
      }
      const int bytes = pixels * 4;
      // Adding `in` and then subtracting `buffer.data()`, the same bytes one place earlier, mixes
      // different bytes. Starting at 1000 keeps every sum above zero: the lowest is 1000 + 0 − 255
      // = 745.
      std::vector<uint32_t> sumsPlain(static_cast<size_t>(bytes), 1000), sumsSet = sumsPlain;
      plain.addRow(sumsPlain.data(), in, bytes);
      set.addRow(sumsSet.data(), in, bytes);
      plain.subtractRow(sumsPlain.data(), buffer.data(), bytes);
      set.subtractRow(sumsSet.data(), buffer.data(), bytes);
      EXPECT_EQ(sumsSet, sumsPlain);
      for (int count : {1, 3, 17, 513}) {
        std::vector<uint32_t> sums(static_cast<size_t>(bytes));
        // Each sum lies in [0, 255 × count], the range of `count` bytes added together.
        for (uint32_t& s : sums) s = static_cast<uint32_t>(random() % (255u * count + 1));
        plain.divideRow(expected.data(), sums.data(), bytes, divideMultiplier(count));
        set.divideRow(actual.data(), sums.data(), bytes, divideMultiplier(count));
        same("divide");
      }
      // Bit 0 supplies an entering row and bit 1 a leaving row, so the four cases are neither,
      // entering only, leaving only, and both.
      for (int sides = 0; sides < 4; ++sides) {
        const uint8_t* entering = sides & 1 ? in : nullptr;
        const uint8_t* leaving = sides & 2 ? buffer.data() : nullptr;
        std::vector<uint32_t> before(static_cast<size_t>(bytes));
        // The sums start between 1275 and 1529, so subtracting a leaving byte of up to 255 cannot
        // wrap below zero.
        for (uint32_t& s : before) s = 255 * 5 + static_cast<uint32_t>(random() % 255);
        std::vector<uint32_t> afterPlain = before, afterSet = before;
        plain.slideColumns(expected.data(), afterPlain.data(), entering, leaving, bytes,
                           divideMultiplier(7));
        set.slideColumns(actual.data(), afterSet.data(), entering, leaving, bytes,
                         divideMultiplier(7));
        same("slide");
        EXPECT_EQ(afterSet, afterPlain);
      }
      // Entry k holds the multiplier for k, for k from 1 to 81 (2 × 40 + 1). Entry 0 is left at
      // zero.
      std::vector<uint32_t> multipliers(2 * 40 + 2);
      for (size_t k = 1; k < multipliers.size(); ++k)
        multipliers[k] = divideMultiplier(static_cast<int>(k));
      // Radius 40 is wider than the longest row of 37 pixels, so the window runs past both ends.
      for (int radius : {1, 2, 3, 8, 40}) {
        plain.boxRow(expected.data(), in, pixels, radius, multipliers.data());
        set.boxRow(actual.data(), in, pixels, radius, multipliers.data());
        same("box row");
      }
      // Weighted sums over 1 ... 5 taps (odd counts leave a tap unpaired), and over 131
      // full-weight taps, whose total is past what single precision divides exactly.
      for (int taps : {1, 2, 5, 131}) {
        std::vector<std::vector<uint8_t>> rows;
        std::vector<const uint8_t*> sources;
        std::vector<int32_t> weights;
        int32_t total = 0;
        for (int m = 0; m < taps; ++m) {
          rows.push_back(randomBytes(random, static_cast<size_t>(bytes)));
          // The 131 taps all weigh 512, giving a total of 67072. Multiplied by 255 that is
          // 17,103,360, beyond 2^24. The smaller counts draw weights from 0 to 512.
          weights.push_back(taps > 5 ? 512 : static_cast<int32_t>(random() % 513));
          total += weights.back();
        }
        for (const auto& row : rows) sources.push_back(row.data());
        // Random weights can all be zero, so the total is raised to 1 to avoid dividing by zero.
        total = std::max(total, 1);
        plain.weightedSum(expected.data(), sources.data(), weights.data(), taps, 0, bytes, total);
        set.weightedSum(actual.data(), sources.data(), weights.data(), taps, 0, bytes, total);
        same("weighted sum");
      }
      for (const auto& [fromOut, fromIn] :
           {std::pair{0xFF000000u, 0u}, std::pair{0x00FFFFFFu, 0xFF000000u}}) {
        // Both destinations start from the same random bytes, so the comparison also covers
        // whatever the routine keeps from them.
        expected = actual = randomBytes(random, expected.size());
        plain.mergeBits(expected.data(), in, pixels, fromOut, fromIn);
        set.mergeBits(actual.data(), in, pixels, fromOut, fromIn);
        same("merge bits");
      }
    }
  }
}

// Raising the saturation pushes many channels of random pixels past the range, where
// the vector rows lower the factor with their own division: many pixels, every level.
TEST(FilterRows, RaisedSaturationAtEveryLevelGivesThePlainBytes) {
  std::mt19937 random(11);
  const std::vector<uint8_t> in = randomBytes(random, 4096 * 4);
  std::vector<uint8_t> expected(in.size()), actual(in.size());
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (!cpuSupports(probeCpu(), level)) continue;
    // This runs g = 129, 138, …, 255: fifteen levels, all above 128.
    for (int g = 129; g <= 256; g += 9) {
      plainFilterRows().saturation(expected.data(), in.data(), 4096, g);
      filterRows(level).saturation(actual.data(), in.data(), 4096, g);
      // ASSERT stops at the first level that differs, and the message names it.
      ASSERT_EQ(actual, expected) << "level " << static_cast<int>(level) << ", saturation " << g;
    }
  }
}

TEST(FilterRows, DivisionByMultiplierIsExactForEveryBlurSum) {
  for (int count = 1; count <= 513; ++count) {
    const uint64_t m = divideMultiplier(count);
    // Every sum a window of `count` bytes can reach is checked for counts 1 to 513. Above 64 the
    // sums step by 7 to save time. `sum * m` is computed in 64 bits because `m` is uint64_t.
    for (uint32_t sum = 0; sum <= 255u * count; sum += (count > 64 ? 7 : 1))
      ASSERT_EQ((sum * m) >> kDivideShift, sum / count) << sum << " / " << count;
  }
}

TEST(FilterRows, ToneAndSaturationRowsAreTheLayerSteps) {
  const FilterRowSet& plain = plainFilterRows();
  // Pixel x has every channel, alpha included, equal to x, so one row feeds the tone every input
  // value.
  std::vector<uint8_t> all(256 * 4);
  for (int x = 0; x < 256; ++x)
    all[4 * x] = all[4 * x + 1] = all[4 * x + 2] = all[4 * x + 3] = static_cast<uint8_t>(x);
  std::vector<uint8_t> out(all.size());
  for (int v : {0, 1, 100, 127, 128, 129, 200, 254, 255}) {
    // The tone is a grey; for example v = 100 gives 0x646464. `toneTable(v)` is then compared
    // against channel 0 of each pixel.
    const uint32_t rgb = static_cast<uint32_t>(v) * 0x010101u;
    plain.tone(out.data(), all.data(), 256, toneAmounts(rgb));
    const auto table = toneTable(v);
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(out[4 * x], table[x]) << v << " " << x;
      ASSERT_EQ(out[4 * x + 3], x);  // alpha copied
    }
  }
  // `saturatePixel` works in place on a copy of the pixel. Only the first three bytes are compared
  // with the row routine, and alpha is checked on its own to stay 33.
  const uint8_t pixel[4] = {10, 200, 90, 33};
  uint8_t expected[4] = {10, 200, 90, 33}, actual[4];
  saturatePixel(expected, 230);
  plain.saturation(actual, pixel, 1, 230);
  EXPECT_EQ(std::vector<uint8_t>(actual, actual + 3), std::vector<uint8_t>(expected, expected + 3));
  EXPECT_EQ(actual[3], 33);
}

}  // namespace
}  // namespace vx::effects
