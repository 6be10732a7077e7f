// The row routines against a per-pixel reference written from the blend rules, and
// every vector level against the plain routines on random rows (odd lengths,
// unaligned starts, every kind, mode and alpha class).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/BlendTables.h"
#include "graphics/ColourAdjust.h"
#include "graphics/RowRoutines.h"

namespace vx {
namespace {

const BlendTables& tables() {
  static const BlendTables t;
  return t;
}

// Shifting right rounds toward minus infinity where division would truncate: -300 >> 8 gives -2,
// while -300 / 256 gives -1.
int floorShift(int64_t value, int bits) {
  return static_cast<int>(value >> bits);
}

// One pixel of a draw, straight from the rules (F from the mode's formula, not the
// tables; divisions spelled out).
void referencePixel(DrawKind kind, int mode, int alpha, const int32_t* maskTable, uint8_t* d,
                    const uint8_t* s, const uint8_t* m, int byteIndexInRow, int rowBytes) {
  // The mode's formula is applied to each channel pair directly, so the reference does not share
  // the tables it is checking.
  auto F = [&](int dv, int sv) { return kBlendModes[mode].formula(dv, sv); };
  switch (kind) {
    case DrawKind::Opaque:
      for (int c = 0; c < 4; ++c) {
        const int dv = d[c], sv = s[c], f = F(dv, sv);
        int r;
        if (alpha >= 256) {
          r = f;
        } else if (mode == 0) {
          // Bytes at or past the last multiple of 8 in the row always take the first formula: with
          // 37 pixels, rowBytes 148 & ~7 = 144, so bytes 144 to 147, the last pixel, never use the
          // 128 or source-side branches.
          const int index = byteIndexInRow + c;
          const bool inGroup = index < (rowBytes & ~7);
          if (!inGroup || alpha < 128)
            r = dv + floorShift((sv - dv) * alpha, 8);
          else if (alpha == 128)
            r = dv / 2 + sv / 2;
          else
            r = sv + floorShift((dv - sv) * (256 - alpha), 8);
        } else if (mode == 8) {
          // For example, alpha 64 with f - dv = -3 gives -192 / 256 = 0, where a floor would give
          // -1.
          r = dv + alpha * (f - dv) / 256;  // truncation toward zero
        } else {
          // The step toward f is rounded up in size: dv - f = 3 at alpha 64 gives 0.75, ceil 1, so
          // r = dv - 1.
          const double exact = alpha * (dv - f) / 256.0;
          r = dv - static_cast<int>(std::ceil(exact));
        }
        d[c] = static_cast<uint8_t>(r);
      }
      break;
    // Only the colour bytes 0 to 2 are written for this kind and both masked kinds; the
    // destination's alpha byte keeps its value.
    case DrawKind::PerPixelAlpha: {
      const int sa = s[3];
      if (alpha < 256 && mode == 0) {
        // With w = 127 (alpha 128, sa 255), the destination keeps 129/256 and the source adds
        // 128/256, each part floored separately.
        const int w = (alpha * sa) >> 8;
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>((d[c] * (256 - w)) / 256 + ((w + 1) * s[c]) / 256);
        break;
      }
      // Full alpha weighs sa + 1, so sa 255 gives 256, the whole formula result; partial alpha is
      // alpha * (sa + 1) / 256, so alpha 200 with sa 255 gives 200.
      const int w = alpha >= 256 ? sa + 1 : (alpha * sa + alpha) / 256;
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(d[c] + floorShift((F(d[c], s[c]) - d[c]) * w, 8));
      break;
    }
    case DrawKind::OpaqueMasked: {
      // The weight comes from the mask table at the mask pixel's first byte; weights 0 and 1 leave
      // the pixel as it was.
      const int w = maskTable[m[0]];
      if (w <= 1) break;
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(d[c] + floorShift((F(d[c], s[c]) - d[c]) * w, 8));
      break;
    }
    case DrawKind::PerPixelAlphaMasked: {
      const int w = maskTable[m[0]];
      if (w <= 1) break;
      // v carries 16 fractional bits: the mask weight times the source alpha, or times alpha + 1
      // outside mode 0, and being int64 keeps the product with the channel difference in 64 bits.
      const int64_t v = mode == 0 ? int64_t{w} * s[3] : int64_t{w} * (s[3] + 1);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(d[c] + floorShift((F(d[c], s[c]) - d[c]) * v, 16));
      break;
    }
  }
}

constexpr DrawKind kKinds[] = {DrawKind::Opaque, DrawKind::OpaqueMasked, DrawKind::PerPixelAlpha,
                               DrawKind::PerPixelAlphaMasked};
// The alphas cover none, the 128 boundary on both sides, and full strength at 256.
constexpr int kAlphas[] = {0, 1, 64, 127, 128, 129, 200, 255, 256};

struct Rows {
  std::vector<uint8_t> d, s, m;
};

Rows randomRows(std::mt19937& rng, int pixels, int misalign) {
  Rows r;
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto* v : {&r.d, &r.s, &r.m}) {
    // The 64 spare bytes leave room for a misaligned start, and since whole vectors are compared,
    // any write past the row shows up as a mismatch.
    v->resize(static_cast<size_t>(pixels) * 4 + 64);
    for (auto& b : *v) b = static_cast<uint8_t>(byte(rng));
  }
  // Extremes are where rounding rules differ; put some in.
  for (int i = 0; i < pixels * 4; i += 7) r.s[misalign + i] = (i & 8) ? 255 : 0;
  // Starting at 3 and stepping by 11, these extremes also land on alpha bytes.
  for (int i = 3; i < pixels * 4; i += 11) r.d[misalign + i] = (i & 16) ? 255 : 0;
  return r;
}

TEST(RowRoutines, PlainMatchesTheBlendRulesForEveryKindModeAndAlpha) {
  // A fixed seed makes a failing combination repeat on every run.
  std::mt19937 rng(1);
  const MaskTable mask = buildMaskTable(200, 150, 40);
  for (DrawKind kind : kKinds)
    for (int mode = 0; mode < kBlendModeCount; ++mode)
      for (int alpha : kAlphas) {
        const int pixels = 37;
        Rows rows = randomRows(rng, pixels, 0);
        // The expected rows go through the reference one pixel at a time, each given its byte
        // offset so the tail rule applies.
        Rows expected = rows;
        const int rowBytes = pixels * 4;
        for (int i = 0; i < pixels; ++i)
          referencePixel(kind, mode, alpha, mask.data(), &expected.d[i * 4], &expected.s[i * 4],
                         &expected.m[i * 4], i * 4, rowBytes);
        RowParams p{&tables(), mode, alpha, mask.data()};
        plainRowRoutines().routine(kind, mode, alpha)(p, rows.d.data(), rows.s.data(),
                                                      rows.m.data(), pixels);
        // The whole vector is compared, padding included.
        ASSERT_EQ(rows.d, expected.d)
            << "kind " << static_cast<int>(kind) << " mode " << mode << " alpha " << alpha;
      }
}

TEST(RowRoutines, EveryVectorLevelGivesThePlainBytes) {
  const CpuFeatures cpu = probeCpu();
  std::mt19937 rng(7);
  const MaskTable masks[] = {buildMaskTable(256, 128, 256), buildMaskTable(180, 100, 30),
                             buildMaskTable(256, 256, 0)};
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    // Only levels the running processor supports are exercised.
    if (!cpuSupports(cpu, level)) continue;
    const RowRoutineSet& set = rowRoutines(level);
    for (DrawKind kind : kKinds)
      for (int mode = 0; mode < kBlendModeCount; ++mode)
        for (int alpha : kAlphas)
          for (int pixels : {0, 1, 2, 3, 5, 8, 15, 16, 17, 33, 67})
            for (int misalign : {0, 1, 3}) {
              // The mask table changes with the length and offset, so each table meets varied
              // rows.
              const MaskTable& mask = masks[(pixels + misalign) % 3];
              Rows rows = randomRows(rng, pixels, misalign);
              Rows plain = rows;
              RowParams p{&tables(), mode, alpha, mask.data()};
              // Both routines get identical copies at the same offset.
              plainRowRoutines().routine(kind, mode, alpha)(p, plain.d.data() + misalign,
                                                            plain.s.data() + misalign,
                                                            plain.m.data() + misalign, pixels);
              set.routine(kind, mode, alpha)(p, rows.d.data() + misalign, rows.s.data() + misalign,
                                             rows.m.data() + misalign, pixels);
              ASSERT_EQ(rows.d, plain.d)
                  << simdLevelName(level) << " kind " << static_cast<int>(kind) << " mode " << mode
                  << " alpha " << alpha << " pixels " << pixels << " misalign " << misalign;
            }
  }
}

TEST(RowRoutines, VectorSetsReplaceTheHotRoutines) {
  const CpuFeatures cpu = probeCpu();
  if (!cpu.sse2) GTEST_SKIP() << "no SSE2";
  const RowRoutineSet& plain = plainRowRoutines();
  const RowRoutineSet& sse2 = rowRoutines(SimdLevel::Sse2);
  // The routine slots are compared as function pointers: a differing pointer shows the vector set
  // holds its own routine there.
  EXPECT_NE(sse2.perPixelAlpha[0][1], plain.perPixelAlpha[0][1]);
  EXPECT_NE(sse2.opaque[0][0], plain.opaque[0][0]);
  EXPECT_NE(sse2.perPixelAlpha[3][0], plain.perPixelAlpha[3][0]);
  EXPECT_NE(sse2.opaqueMasked[9], plain.opaqueMasked[9]);
  // Modes without an exact vector formula stay on the table lookups.
  EXPECT_EQ(sse2.opaque[10][1], plain.opaque[10][1]);
}

// The vector formulas of the arithmetic modes (products divided by 255) checked on
// every pair of source and destination bytes, not only on random rows.
TEST(RowRoutines, VectorModesMatchTheTablesOnEveryBytePair) {
  const CpuFeatures cpu = probeCpu();
  if (!cpu.sse2) GTEST_SKIP() << "no SSE2";
  // Each of the 65536 (s, d) pairs takes one byte, so the 16384 pixels also use every pair as an
  // alpha byte.
  std::vector<uint8_t> source(256 * 256), start(256 * 256);
  for (int s = 0; s < 256; ++s)
    for (int d = 0; d < 256; ++d) {
      source[s * 256 + d] = static_cast<uint8_t>(s);
      start[s * 256 + d] = static_cast<uint8_t>(d);
    }
  const int pixels = static_cast<int>(source.size() / 4);
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2}) {
    if (level == SimdLevel::Avx2 && !cpu.avx2) continue;
    // Mode 0 is left out; the loop starts at 1.
    for (int mode = 1; mode < kBlendModeCount; ++mode) {
      std::vector<uint8_t> expected = start, actual = start;
      // Full alpha and no mask, so the mask pointer may be null here.
      RowParams p{&tables(), mode, 256, nullptr};
      plainRowRoutines().routine(DrawKind::Opaque, mode, 256)(p, expected.data(), source.data(),
                                                              nullptr, pixels);
      rowRoutines(level).routine(DrawKind::Opaque, mode, 256)(p, actual.data(), source.data(),
                                                              nullptr, pixels);
      EXPECT_EQ(expected, actual) << simdLevelName(level) << " mode " << mode;
    }
  }
}

TEST(RowRoutines, LevelChoiceFollowsProcessorAndSwitches) {
  CpuFeatures all;
  all.sse2 = all.avx2 = true;
  CpuFeatures old;
  old.sse2 = true;
  // The two flags both have to be set for Avx2; with only the first set the choice is Sse2, and
  // with the first clear it is Plain even on a processor with both features.
  EXPECT_EQ(chooseSimdLevel(all, true, true), SimdLevel::Avx2);
  EXPECT_EQ(chooseSimdLevel(all, true, false), SimdLevel::Sse2);
  EXPECT_EQ(chooseSimdLevel(all, false, false), SimdLevel::Plain);
  // Without avx2 both flags still give Sse2, and with no features they give Plain.
  EXPECT_EQ(chooseSimdLevel(old, true, true), SimdLevel::Sse2);
  EXPECT_EQ(chooseSimdLevel(CpuFeatures{}, true, true), SimdLevel::Plain);
}

}  // namespace
}  // namespace vx
