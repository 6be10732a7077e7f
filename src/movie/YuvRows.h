// YCbCr to B, G, R, A conversion of one picture row, as tables chosen once by
// processor level like the compositor's. The plain set is the reference; the SSE2
// and AVX2 sets must give exactly its bytes.
//
// The matrix is ITU-R BT.601 with studio range (Y 16 ... 235, Cb and Cr 16 ... 240),
// which is what a Theora stream's colour spaces both mean, in 13-bit fixed point:
//   y' = 9539 (Y - 16) + 4096,  u = Cb - 128,  v = Cr - 128
//   R = clamp((y' + 13075 v) >> 13)
//   G = clamp((y' - 3209 u - 6660 v) >> 13)
//   B = clamp((y' + 16525 u) >> 13),  A = 255
// (9539 = 8192 * 255/219; the chroma factors are 8192 * 255/224 times 1.402, 0.344136,
// 0.714136 and 1.772.) Every sum fits 32 bits and every product's factors fit 16 bits,
// so the vector rows compute the same sums exactly.
//
// Contract: pure functions; rows may start at any address; lengths may be odd or zero;
// nothing is read past the last sample a pixel needs.
#pragma once

#include <cstdint>

#include "graphics/CpuFeatures.h"

namespace vx::movie {

struct YuvRowSet {
  // Chroma at full width: pixel i takes cb[i], cr[i].
  void (*fullChroma)(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels);
  // Chroma at half width: pixel i takes cb[i / 2], cr[i / 2].
  void (*halfChroma)(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels);
};

const YuvRowSet& yuvRows(SimdLevel level);

// One pixel of the plain rows (the vector rows finish their tails with it).
void yuvPixel(uint8_t* out, int y, int cb, int cr);
void yuvRowFullPlain(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels);
void yuvRowHalfPlain(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                     int pixels);

void addSse2YuvRows(YuvRowSet& set);
void addAvx2YuvRows(YuvRowSet& set);

}  // namespace vx::movie
