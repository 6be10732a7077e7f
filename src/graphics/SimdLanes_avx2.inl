// The AVX2 lane operations that every AVX2 row routine uses, over 256-bit registers.
// The compositor's, the filters' and the blits' register types build on this one and
// add what only their kernels need. Included only by the files compiled for AVX2,
// after their target switch, so each includer gets these with the same target.
// Unpacking and packing work inside each 128-bit half, so an unpack followed by a
// pack keeps the byte order.
#pragma once

#include <cstdint>

namespace vx::simd {

struct Avx2Lanes {
  using Reg = __m256i;
  static Reg load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void store(uint8_t* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r); }
  static Reg lo8(Reg r) { return _mm256_unpacklo_epi8(r, _mm256_setzero_si256()); }
  static Reg hi8(Reg r) { return _mm256_unpackhi_epi8(r, _mm256_setzero_si256()); }
  static Reg pack(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg add8(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
  static Reg and_(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg or_(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg andnot_(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg addsU8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static Reg subsU8(Reg a, Reg b) { return _mm256_subs_epu8(a, b); }
  static Reg unpacklo16(Reg a, Reg b) { return _mm256_unpacklo_epi16(a, b); }
  static Reg unpackhi16(Reg a, Reg b) { return _mm256_unpackhi_epi16(a, b); }
  static Reg zero() { return _mm256_setzero_si256(); }
  static Reg maxU8(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
  // a / b per 32-bit lane, truncated, through single precision. Exact for integers
  // |a| < 2^24, b != 0: a quotient that is not whole lies at least 1 / |b| from the
  // next whole number, further than the rounding error |a / b| / 2^24.
  static Reg divideTruncating(Reg a, Reg b) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
  }
  static Reg madd(Reg a, Reg b) { return _mm256_madd_epi16(a, b); }
  static Reg add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
  static Reg packs32(Reg a, Reg b) { return _mm256_packs_epi32(a, b); }
  static Reg unpacklo32(Reg a, Reg b) { return _mm256_unpacklo_epi32(a, b); }
  static Reg unpackhi32(Reg a, Reg b) { return _mm256_unpackhi_epi32(a, b); }
  static Reg sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
};

}  // namespace vx::simd
