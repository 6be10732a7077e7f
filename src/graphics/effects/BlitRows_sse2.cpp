// The SSE2 blit rows: the shared kernels over 128-bit registers.
#include "graphics/effects/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "graphics/SimdLanes_sse2.inl"

namespace vx::effects {
namespace {

// Adds to the shared lanes the 128-bit shifts, multiply and compares that BlitKernels.inl calls.
// kBytes is the register width in bytes.
struct Sse2 : simd::Sse2Lanes {
  static constexpr int kBytes = 16;
  static Reg sra8(Reg a) { return _mm_srai_epi16(a, 8); }
  // SSE2 has no 8-bit shift, so the 16-bit lanes are shifted by 1 and masked with 0x7F to clear
  // the bit carried in from the neighbouring byte.
  static Reg srl1of8(Reg a) { return _mm_and_si128(_mm_srli_epi16(a, 1), _mm_set1_epi8(0x7F)); }
  static Reg srl32(Reg a, int n) { return _mm_srli_epi32(a, n); }
  static Reg sll32(Reg a, int n) { return _mm_slli_epi32(a, n); }
  static Reg sll16(Reg a, int n) { return _mm_slli_epi16(a, n); }
  static Reg srl16(Reg a, int n) { return _mm_srli_epi16(a, n); }
  static Reg mulhi16(Reg a, Reg b) { return _mm_mulhi_epi16(a, b); }
  static Reg cmpeq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  // True only when all four pixels' alpha bytes equal value; movemask yields 16 bits, which are
  // 0xFFFF only when every byte compares equal.
  static bool alphaAll(Reg r, int value) {
    const Reg alpha = _mm_and_si128(r, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    const Reg want = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(value) << 24));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, want)) == 0xFFFF;
  }
};

#include "graphics/effects/BlitKernels.inl"

}  // namespace

void addSse2BlitRows(BlitRowSet& set) {
  blit_kernels::install<Sse2>(set);
}

}  // namespace vx::effects
#else
namespace vx::effects {
// On builds that are not x86, the set is left unchanged.
void addSse2BlitRows(BlitRowSet&) {}
}  // namespace vx::effects
#endif
