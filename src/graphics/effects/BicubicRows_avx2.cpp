// The bicubic inner loop over 256-bit registers. Per tap row the four source pixels
// (16 bytes) go to both halves of a register, and one byte shuffle widens them to 16
// bits with the channels interleaved: pixels 0 and 1 in the low half, 2 and 3 in the
// high half. One multiply-add against the paired weights then gives the row's sums
// in two halves, which are added at the end. Two result pixels share each division.
#include <algorithm>
#include <cstring>

#include "graphics/effects/BicubicRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include "graphics/Avx2RegionBegin.inl"
#include "graphics/SimdLanes_avx2.inl"

namespace vx::effects {
namespace {

__m128i tapSums(const BicubicRun& run, int i) {
  // Byte k of pixel j within each half to word (c, j): p0c0 p1c0 p0c1 p1c1 ... (high
  // half: p2 and p3); -1 clears the word's high byte.
  const __m256i interleave =
      _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                       8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const BicubicWeights& w = run.byFraction[run.fraction[i]];
  const ptrdiff_t x = 4 * static_cast<ptrdiff_t>(run.firstTap[i]);
  __m256i sums = _mm256_setzero_si256();
  for (int a = 0; a < 4; ++a) {
    const __m256i pixels = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.rows[a] + x)));
    const __m256i weights = _mm256_load_si256(reinterpret_cast<const __m256i*>(w.pairs[a]));
    sums =
        _mm256_add_epi32(sums, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, interleave), weights));
  }
  return _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
}

__m128i divisorOf(const BicubicRun& run, int i) {
  return _mm_set1_epi32(run.byFraction[run.fraction[i]].divisor);
}

__m256i halves(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

void interiorAvx2(uint8_t* out, const BicubicRun& run) {
  for (int i = 0; i < run.count; i += 2) {
    // An odd last pixel goes through both halves, and one copy is kept.
    const int j = std::min(i + 1, run.count - 1);
    const __m256i q = simd::Avx2Lanes::divideTruncating(
        halves(tapSums(run, i), tapSums(run, j)), halves(divisorOf(run, i), divisorOf(run, j)));
    const __m128i words =
        _mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1));
    const __m128i bytes = _mm_packus_epi16(words, words);
    if (j > i) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), bytes);
    } else {
      const int32_t pixel = _mm_cvtsi128_si32(bytes);
      std::memcpy(out + 4 * i, &pixel, 4);
    }
  }
}

}  // namespace

void addAvx2BicubicRows(BicubicRowSet& set) {
  set.interior = interiorAvx2;
}

}  // namespace vx::effects

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx::effects {
void addAvx2BicubicRows(BicubicRowSet&) {}
}  // namespace vx::effects
#endif
