// The SSE2 YCbCr rows: eight pixels a step, the sums of the plain row formed with
// pairwise 16-bit multiply-adds into 32-bit lanes, so every value matches it exactly.
#include "movie/YuvRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

namespace vx::movie {
namespace {

// A 32-bit lane holding the factor for the low 16-bit element and the one for the high.
__m128i pairOf(int low, int high) {
  return _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(high) << 16) |
                                         (static_cast<uint32_t>(low) & 0xFFFF)));
}

__m128i load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Four chroma samples, each doubled to cover two pixels.
__m128i load4Doubled(const uint8_t* p) {
  int32_t word;
  std::memcpy(&word, p, 4);
  const __m128i c = _mm_cvtsi32_si128(word);
  return _mm_unpacklo_epi8(c, c);
}

void convert8(uint8_t* out, __m128i y8, __m128i cb8, __m128i cr8) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i y = _mm_sub_epi16(_mm_unpacklo_epi8(y8, zero), _mm_set1_epi16(16));
  const __m128i u = _mm_sub_epi16(_mm_unpacklo_epi8(cb8, zero), _mm_set1_epi16(128));
  const __m128i v = _mm_sub_epi16(_mm_unpacklo_epi8(cr8, zero), _mm_set1_epi16(128));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i lumaFactors = pairOf(9539, 4096);
  const __m128i lumaLo = _mm_madd_epi16(_mm_unpacklo_epi16(y, one), lumaFactors);
  const __m128i lumaHi = _mm_madd_epi16(_mm_unpackhi_epi16(y, one), lumaFactors);
  const __m128i uvLo = _mm_unpacklo_epi16(u, v), uvHi = _mm_unpackhi_epi16(u, v);
  auto channel = [&](__m128i factors) {
    const __m128i lo = _mm_srai_epi32(_mm_add_epi32(lumaLo, _mm_madd_epi16(uvLo, factors)), 13);
    const __m128i hi = _mm_srai_epi32(_mm_add_epi32(lumaHi, _mm_madd_epi16(uvHi, factors)), 13);
    const __m128i words = _mm_packs_epi32(lo, hi);
    return _mm_packus_epi16(words, words);
  };
  const __m128i b = channel(pairOf(16525, 0));
  const __m128i g = channel(pairOf(-3209, -6660));
  const __m128i r = channel(pairOf(0, 13075));
  const __m128i bg = _mm_unpacklo_epi8(b, g);
  const __m128i ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(static_cast<char>(0xFF)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, ra));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(bg, ra));
}

void rowFull(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int pixels) {
  int i = 0;
  for (; i + 8 <= pixels; i += 8) convert8(out + 4 * i, load8(y + i), load8(cb + i), load8(cr + i));
  yuvRowFullPlain(out + 4 * i, y + i, cb + i, cr + i, pixels - i);
}

void rowHalf(uint8_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int pixels) {
  int i = 0;
  for (; i + 8 <= pixels; i += 8)
    convert8(out + 4 * i, load8(y + i), load4Doubled(cb + i / 2), load4Doubled(cr + i / 2));
  yuvRowHalfPlain(out + 4 * i, y + i, cb + i / 2, cr + i / 2, pixels - i);
}

}  // namespace

void addSse2YuvRows(YuvRowSet& set) {
  set.fullChroma = rowFull;
  set.halfChroma = rowHalf;
}

}  // namespace vx::movie
#else
namespace vx::movie {
void addSse2YuvRows(YuvRowSet&) {}
}  // namespace vx::movie
#endif
