// The SSE2 blit rows: the shared kernels over 128-bit registers.
#include "graphics/effects/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace vx::effects {
namespace {

struct Sse2 {
  using Reg = __m128i;
  static constexpr int kBytes = 16;
  static Reg load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static void store(uint8_t* p, Reg r) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), r); }
  static Reg lo8(Reg r) { return _mm_unpacklo_epi8(r, _mm_setzero_si128()); }
  static Reg hi8(Reg r) { return _mm_unpackhi_epi8(r, _mm_setzero_si128()); }
  static Reg pack(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  static Reg set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Reg sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg sra8(Reg a) { return _mm_srai_epi16(a, 8); }
  static Reg add8(Reg a, Reg b) { return _mm_add_epi8(a, b); }
  static Reg srl1of8(Reg a) { return _mm_and_si128(_mm_srli_epi16(a, 1), _mm_set1_epi8(0x7F)); }
  static Reg zero() { return _mm_setzero_si128(); }
  static Reg set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Reg add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
  static Reg sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
  static Reg and32(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg or_(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg andnot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
  static Reg srl32(Reg a, int n) { return _mm_srli_epi32(a, n); }
  static Reg sll32(Reg a, int n) { return _mm_slli_epi32(a, n); }
  static Reg sll16(Reg a, int n) { return _mm_slli_epi16(a, n); }
  static Reg srl16(Reg a, int n) { return _mm_srli_epi16(a, n); }
  static Reg mulhi16(Reg a, Reg b) { return _mm_mulhi_epi16(a, b); }
  static Reg cmpeq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  static Reg packs32(Reg a, Reg b) { return _mm_packs_epi32(a, b); }
  static Reg unpacklo16(Reg a, Reg b) { return _mm_unpacklo_epi16(a, b); }
  static Reg unpacklo32(Reg a, Reg b) { return _mm_unpacklo_epi32(a, b); }
  static Reg unpackhi32(Reg a, Reg b) { return _mm_unpackhi_epi32(a, b); }
  static Reg divideTruncating(Reg a, Reg b) {
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(a), _mm_cvtepi32_ps(b)));
  }
  static bool alphaAll(Reg r, int value) {
    const Reg alpha = _mm_and_si128(r, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    const Reg want = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(value) << 24));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, want)) == 0xFFFF;
  }
};

#include "graphics/effects/BlitKernels.inl"

}  // namespace

void addSse2BlitRows(BlitRowSet& set) { blit_kernels::install<Sse2>(set); }

}  // namespace vx::effects
#else
namespace vx::effects {
void addSse2BlitRows(BlitRowSet&) {}
}  // namespace vx::effects
#endif
