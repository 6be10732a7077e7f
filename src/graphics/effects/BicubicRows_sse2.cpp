// The bicubic inner loop over 128-bit registers. Per tap row the four source pixels are
// widened to 16 bits and their channels interleaved two pixels at a time, so two
// multiply-adds against the paired weights give that row's four channel sums.
#include "graphics/effects/BicubicRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

#include "graphics/SimdLanes_sse2.inl"

namespace vx::effects {
namespace {

// Words p0c0 p0c1 p0c2 p0c3 p1c0 ... p1c3 to p0c0 p1c0 p0c1 p1c1 ... p0c3 p1c3.
__m128i pairUp(__m128i words) {
  return _mm_unpacklo_epi16(words, _mm_srli_si128(words, 8));
}

__m128i tapSums(const BicubicRun& run, int i) {
  const BicubicWeights& w = run.byFraction[run.fraction[i]];
  const ptrdiff_t x = 4 * static_cast<ptrdiff_t>(run.firstTap[i]);
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero;
  for (int a = 0; a < 4; ++a) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.rows[a] + x));
    const __m128i first = _mm_load_si128(reinterpret_cast<const __m128i*>(w.pairs[a]));
    const __m128i second = _mm_load_si128(reinterpret_cast<const __m128i*>(w.pairs[a] + 8));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(pairUp(_mm_unpacklo_epi8(pixels, zero)), first));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(pairUp(_mm_unpackhi_epi8(pixels, zero)), second));
  }
  return sums;
}

void interiorSse2(uint8_t* out, const BicubicRun& run) {
  for (int i = 0; i < run.count; ++i) {
    const __m128i divisor = _mm_set1_epi32(run.byFraction[run.fraction[i]].divisor);
    const __m128i q = simd::Sse2Lanes::divideTruncating(tapSums(run, i), divisor);
    const __m128i words = _mm_packs_epi32(q, q);
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + 4 * i, &bytes, 4);
  }
}

}  // namespace

void addSse2BicubicRows(BicubicRowSet& set) {
  set.interior = interiorSse2;
}

}  // namespace vx::effects
#else
namespace vx::effects {
void addSse2BicubicRows(BicubicRowSet&) {}
}  // namespace vx::effects
#endif
