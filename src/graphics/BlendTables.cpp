/*
 * Precomputes lookup tables for blending bytes. Each mode's formula takes d and s and is evaluated
 * once per pair into a 256 by 256 table indexed s*256+d. The constructor also fills two signed
 * delta tables, a product table and a quotient table. kModeRows lists the formulas in mode-number
 * order, proved at compile time, so a mode number indexes both kBlendModes and modes_.
 */
#include "graphics/BlendTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx {

namespace {

int clamp255(int v) {
  return std::clamp(v, 0, 255);
}
// Division rounding toward minus infinity (the formulas say floor for signed values).
int floorDiv(int a, int b) {
  // C++ division truncates toward zero, so negatives are shifted: floorDiv(-1, 32768) is -1 where
  // -1 / 32768 is 0.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int normal(int, int s) {
  return s;
}
int add(int d, int s) {
  return std::min(s + d, 255);
}
int subtract(int d, int s) {
  return std::max(s - d, 0);
}
int multiply(int d, int s) {
  return s * d / 255;
}
int divide(int d, int s) {
  // A zero d avoids a division by zero: 255 for any positive s, 0 when s is 0 too; otherwise
  // d=100, s=50 gives 127.
  if (d == 0) return s > 0 ? 255 : 0;
  return std::min(255, 255 * s / d);
}
int screen(int d, int s) {
  return s + d - s * d / 255;
}
int lighten(int d, int s) {
  return std::max(s, d);
}
int darken(int d, int s) {
  return std::min(s, d);
}
int difference(int d, int s) {
  return std::abs(s - d);
}
int exclusion(int d, int s) {
  return s + d - 2 * (s * d / 255);
}
int overlay(int d, int s) {
  if (d < 128) return s * 2 * d / 255;
  if (d == 128) return s;
  // Above 128 the result is taken modulo 256: d=200, s=0 gives 399 % 256 = 143.
  return (2 * d - 1 + s * (512 - 2 * d) / 255) % 256;
}
int colourDodge(int d, int s) {
  // s is at most 255, so the divisor is at least 1; d=100, s=128 gives 200.
  return std::min(255, d * 256 / (256 - s));
}
int colourBurn(int d, int s) {
  // s+1 is at least 1, so the division is always defined.
  return std::max(0, 255 - (255 - d) * 256 / (s + 1));
}
int linearBurn(int d, int s) {
  return clamp255(s + d - 255);
}
int hardLight(int d, int s) {
  if (s < 128) return d * 2 * s / 255;
  if (s == 128) return d;
  return clamp255(2 * s - 255 + d * (510 - 2 * s) / 255);
}
int softLight(int d, int s) {
  const double root = std::sqrt(256.0 - d);
  // t and u depend on d alone: d=0 gives root 16, t=16368 and u=4096, and with s=0 that gives
  // floorDiv(-128*16368, 32768) = -64, clamped to 0.
  const int t = static_cast<int>(16384.0 - root);
  const int u = static_cast<int>(16384.0 - (768.0 - 8.0 * d) * root);
  int r;
  if (s < 128)
    r = d + floorDiv((s - 128) * t, 32768);
  else if (d <= 32)
    r = d + floorDiv((s - 128) * u, 32768);
  else
    r = d + floorDiv((s - 128) * t, 65536);
  return clamp255(r);
}
int vividLight(int d, int s) {
  if (s < 128) {
    // s=0 and s=255 return early, as each would otherwise divide by zero.
    if (s == 0) return 0;
    return std::max(0, (255 * d - 255 * (255 - 2 * s)) / (2 * s));
  }
  if (s == 255) return 255;
  return std::min(255, 255 * d / (510 - 2 * s));
}
int linearLight(int d, int s) {
  return clamp255(2 * s + d - 256);
}
int pinLight(int d, int s) {
  return s < 128 ? std::min(d, 2 * s) : std::max(d, 2 * s - 255);
}

}  // namespace

namespace {

// Sized by its rows, so that a dropped row is a compile error rather than a null formula.
constexpr auto kModeRows = std::to_array<BlendMode>({
    {0, "normal", normal},           {1, "add", add},
    {2, "subtract", subtract},       {3, "multiply", multiply},
    {4, "divide", divide},           {5, "screen", screen},
    {6, "lighten", lighten},         {7, "darken", darken},
    {8, "difference", difference},   {9, "exclusion", exclusion},
    {10, "overlay", overlay},        {11, "colour dodge", colourDodge},
    {12, "colour burn", colourBurn}, {13, "linear burn", linearBurn},
    {14, "hard light", hardLight},   {15, "soft light", softLight},
    {16, "vivid light", vividLight}, {17, "linear light", linearLight},
    {18, "pin light", pinLight},
});
static_assert(kModeRows.size() == kBlendModeCount, "one row per blend mode");

constexpr bool rowsInModeOrder() {
  for (size_t i = 0; i < kModeRows.size(); ++i)
    if (kModeRows[i].number != static_cast<int>(i)) return false;
  return true;
}
// Since each row's number equals its index, kBlendModes[m] in the constructor is the formula of
// mode m.
static_assert(rowsInModeOrder(), "rows are indexed by the mode number");

}  // namespace

const std::array<BlendMode, kBlendModeCount> kBlendModes = kModeRows;

BlendTables::BlendTables() {
  // Mode 0 gets no table, so modes_[0] stays empty; each formula result is clamped again before it
  // is narrowed to a byte.
  for (int m = 1; m < kBlendModeCount; ++m) {
    auto& table = modes_[m];
    table.resize(256 * 256);
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d)
        table[s * 256 + d] = static_cast<uint8_t>(clamp255(kBlendModes[m].formula(d, s)));
  }
  delta256_.resize(257 * 512);
  delta255_.resize(257 * 512);
  // Rows run over a = 0..256 and column k stands for k-255, from -255 to 256; division truncates,
  // so a=128, k=0 gives -127 in delta256_.
  for (int a = 0; a <= 256; ++a)
    for (int k = 0; k < 512; ++k) {
      delta256_[a * 512 + k] = static_cast<int16_t>(a * (k - 255) / 256);
      delta255_[a * 512 + k] = static_cast<int16_t>(a * (k - 255) / 255);
    }
  product_.resize(256 * 256);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y) product_[x * 256 + y] = static_cast<uint8_t>(x * y / 255);
  quotient_.resize(255 * 256);
  // The divisor starts at 1, so row q-1 holds k*256/q and no row exists for 0; q=255, k=255 gives
  // 256.
  for (int q = 1; q <= 255; ++q)
    for (int k = 0; k < 256; ++k) quotient_[(q - 1) * 256 + k] = k * 256 / q;
}

}  // namespace vx
