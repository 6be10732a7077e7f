// The AVX2 blit rows: the shared kernels over 256-bit registers. Unpacking and
// packing stay inside each 128-bit half, so a round trip keeps the byte order.
//
// Only what follows the target switch is compiled for AVX2; the header above it
// stays at the base level, so the program still runs without AVX2.
#include "graphics/effects/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include <immintrin.h>

namespace vx::effects {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr int kBytes = 32;
  static Reg load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void store(uint8_t* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r); }
  static Reg lo8(Reg r) { return _mm256_unpacklo_epi8(r, _mm256_setzero_si256()); }
  static Reg hi8(Reg r) { return _mm256_unpackhi_epi8(r, _mm256_setzero_si256()); }
  static Reg pack(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg sra8(Reg a) { return _mm256_srai_epi16(a, 8); }
  static Reg add8(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
  static Reg srl1of8(Reg a) { return _mm256_and_si256(_mm256_srli_epi16(a, 1), _mm256_set1_epi8(0x7F)); }
  static Reg zero() { return _mm256_setzero_si256(); }
  static Reg set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Reg add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
  static Reg sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
  static Reg and32(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg or_(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg andnot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg srl32(Reg a, int n) { return _mm256_srli_epi32(a, n); }
  static Reg sll32(Reg a, int n) { return _mm256_slli_epi32(a, n); }
  static Reg sll16(Reg a, int n) { return _mm256_slli_epi16(a, n); }
  static Reg srl16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
  static Reg mulhi16(Reg a, Reg b) { return _mm256_mulhi_epi16(a, b); }
  static Reg cmpeq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static Reg packs32(Reg a, Reg b) { return _mm256_packs_epi32(a, b); }
  static Reg unpacklo16(Reg a, Reg b) { return _mm256_unpacklo_epi16(a, b); }
  static Reg unpacklo32(Reg a, Reg b) { return _mm256_unpacklo_epi32(a, b); }
  static Reg unpackhi32(Reg a, Reg b) { return _mm256_unpackhi_epi32(a, b); }
  static Reg divideTruncating(Reg a, Reg b) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
  }
  static bool alphaAll(Reg r, int value) {
    const Reg alpha = _mm256_and_si256(r, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    const Reg want = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(value) << 24));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, want)) == -1;
  }
};

#include "graphics/effects/BlitKernels.inl"

}  // namespace

void addAvx2BlitRows(BlitRowSet& set) { blit_kernels::install<Avx2>(set); }

}  // namespace vx::effects

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
namespace vx::effects {
void addAvx2BlitRows(BlitRowSet&) {}
}  // namespace vx::effects
#endif
