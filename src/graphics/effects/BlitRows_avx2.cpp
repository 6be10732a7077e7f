// The AVX2 blit rows: the shared kernels over 256-bit registers. Unpacking and
// packing stay inside each 128-bit half, so a round trip keeps the byte order.
#include "graphics/effects/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include "graphics/Avx2RegionBegin.inl"
#include "graphics/SimdLanes_avx2.inl"

namespace vx::effects {
namespace {

struct Avx2 : simd::Avx2Lanes {
  static constexpr int kBytes = 32;
  static Reg sra8(Reg a) { return _mm256_srai_epi16(a, 8); }
  static Reg srl1of8(Reg a) {
    return _mm256_and_si256(_mm256_srli_epi16(a, 1), _mm256_set1_epi8(0x7F));
  }
  static Reg srl32(Reg a, int n) { return _mm256_srli_epi32(a, n); }
  static Reg sll32(Reg a, int n) { return _mm256_slli_epi32(a, n); }
  static Reg sll16(Reg a, int n) { return _mm256_slli_epi16(a, n); }
  static Reg srl16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
  static Reg mulhi16(Reg a, Reg b) { return _mm256_mulhi_epi16(a, b); }
  static Reg cmpeq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static bool alphaAll(Reg r, int value) {
    const Reg alpha = _mm256_and_si256(r, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    const Reg want = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(value) << 24));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, want)) == -1;
  }
};

#include "graphics/effects/BlitKernels.inl"

}  // namespace

void addAvx2BlitRows(BlitRowSet& set) {
  blit_kernels::install<Avx2>(set);
}

}  // namespace vx::effects

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx::effects {
void addAvx2BlitRows(BlitRowSet&) {}
}  // namespace vx::effects
#endif
