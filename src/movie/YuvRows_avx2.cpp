// The AVX2 YCbCr rows: sixteen pixels a step. The 16-bit values are widened in pixel
// order; unpacking into pairs and packing back both stay inside each 128-bit half, so
// the packed words come out in pixel order again and only the final interleave needs a
// cross-half permute.
#include "movie/YuvRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cstring>

#include "graphics/Avx2RegionBegin.inl"

namespace vx::movie {
namespace {

// Each 32-bit lane holds low in its low 16 bits and high above them, so _mm256_madd_epi16 on a
// lane (a, b) yields a * low + b * high. pairOf(9539, 4096) against (Y - 16, 1) gives the luma
// term with its rounding.
__m256i pairOf(int low, int high) {
  return _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(high) << 16) |
                                            (static_cast<uint32_t>(low) & 0xFFFF)));
}

__m256i widen16(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Eight chroma samples, each doubled to cover two pixels.
__m256i widen8Doubled(const uint8_t* p) {
  // Only eight chroma bytes are read for sixteen pixels; unpacking the bytes with themselves
  // doubles them to c0 c0 c1 c1 before widening.
  const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(c, c));
}

void convert16(uint8_t* out, __m256i y16, __m256i cb16, __m256i cr16) {
  const __m256i y = _mm256_sub_epi16(y16, _mm256_set1_epi16(16));
  const __m256i u = _mm256_sub_epi16(cb16, _mm256_set1_epi16(128));
  const __m256i v = _mm256_sub_epi16(cr16, _mm256_set1_epi16(128));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i lumaFactors = pairOf(9539, 4096);
  // The unpacks work inside each 128-bit half, so lumaLo holds pixels 0-3 and 8-11 and lumaHi
  // holds pixels 4-7 and 12-15.
  const __m256i lumaLo = _mm256_madd_epi16(_mm256_unpacklo_epi16(y, one), lumaFactors);
  const __m256i lumaHi = _mm256_madd_epi16(_mm256_unpackhi_epi16(y, one), lumaFactors);
  const __m256i uvLo = _mm256_unpacklo_epi16(u, v), uvHi = _mm256_unpackhi_epi16(u, v);
  auto channel = [&](__m256i factors) {
    const __m256i lo =
        _mm256_srai_epi32(_mm256_add_epi32(lumaLo, _mm256_madd_epi16(uvLo, factors)), 13);
    const __m256i hi =
        _mm256_srai_epi32(_mm256_add_epi32(lumaHi, _mm256_madd_epi16(uvHi, factors)), 13);
    // Signed saturation cannot change these sums, which stay within about -277 to 535. packus then
    // clamps them to 0 to 255, as clampByte does, and each half holds its eight bytes twice, of
    // which only the low copy is used.
    const __m256i words = _mm256_packs_epi32(lo, hi);
    return _mm256_packus_epi16(words, words);
  };
  const __m256i b = channel(pairOf(16525, 0));
  const __m256i g = channel(pairOf(-3209, -6660));
  const __m256i r = channel(pairOf(0, 13075));
  const __m256i bg = _mm256_unpacklo_epi8(b, g);
  const __m256i ra = _mm256_unpacklo_epi8(r, _mm256_set1_epi8(static_cast<char>(0xFF)));
  const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);
  // lo has pixels 0-3 and 8-11 and hi has pixels 4-7 and 12-15; 0x20 joins the low halves for
  // pixels 0-7, and 0x31 joins the high halves for pixels 8-15.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                      _mm256_permute2x128_si256(lo, hi, 0x31));
}

void rowFull(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int pixels) {
  int i = 0;
  for (; i + 16 <= pixels; i += 16)
    convert16(out + 4 * i, widen16(y + i), widen16(cb + i), widen16(cr + i));
  // The plain row finishes the last 0 to 15 pixels, so no vector load runs past the row.
  yuvRowFullPlain(out + 4 * i, y + i, cb + i, cr + i, pixels - i);
}

void rowHalf(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int pixels) {
  int i = 0;
  for (; i + 16 <= pixels; i += 16)
    convert16(out + 4 * i, widen16(y + i), widen8Doubled(cb + i / 2), widen8Doubled(cr + i / 2));
  yuvRowHalfPlain(out + 4 * i, y + i, cb + i / 2, cr + i / 2, pixels - i);
}

}  // namespace

void addAvx2YuvRows(YuvRowSet& set) {
  set.fullChroma = rowFull;
  set.halfChroma = rowHalf;
}

}  // namespace vx::movie

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx::movie {
void addAvx2YuvRows(YuvRowSet&) {}
}  // namespace vx::movie
#endif
