/*
 * Holds the plain reference rows and the per-level table that yuvRows hands out; the vector rows
 * finish their tails with yuvPixel.
 */
#include <algorithm>
#include <array>

#include "movie/YuvRows.h"

namespace vx::movie {

namespace {
constexpr int kLuma = 9539, kRedFromCr = 13075, kGreenFromCb = 3209, kGreenFromCr = 6660,
              kBlueFromCb = 16525, kRound = 4096, kShift = 13;

uint8_t clampByte(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
}  // namespace

void yuvPixel(uint8_t* out, int y, int cb, int cr) {
  // kRound is half of 1 << 13, so the shift rounds to nearest. Example: Y 235 with Cb = Cr = 128
  // gives 2093137, which shifts to 255; Y 16 gives 4096, which shifts to 0.
  const int luma = kLuma * (y - 16) + kRound;
  const int u = cb - 128, v = cr - 128;
  out[0] = clampByte((luma + kBlueFromCb * u) >> kShift);
  out[1] = clampByte((luma - kGreenFromCb * u - kGreenFromCr * v) >> kShift);
  out[2] = clampByte((luma + kRedFromCr * v) >> kShift);
  out[3] = 255;
}

void yuvRowFullPlain(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels) {
  for (int i = 0; i < pixels; ++i) yuvPixel(out + 4 * i, y[i], cb[i], cr[i]);
}

void yuvRowHalfPlain(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels) {
  for (int i = 0; i < pixels; ++i) yuvPixel(out + 4 * i, y[i], cb[i / 2], cr[i / 2]);
}

const YuvRowSet& yuvRows(SimdLevel level) {
  // The table is built once, on first use, by a thread-safe static initialisation.
  static const std::array<YuvRowSet, kSimdLevelCount> sets =
      setsPerLevel(YuvRowSet{yuvRowFullPlain, yuvRowHalfPlain}, addSse2YuvRows, addAvx2YuvRows);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx::movie
