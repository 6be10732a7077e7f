// The Lanczos-2 AVX2 row routines: the shared kernels over 256-bit registers, each
// 128-bit half working as the SSE2 register does. The row pass puts two results in
// one register (one per half); the column pass simply covers 32 bytes at a time.
#include <cstddef>

#include "graphics/effects/LanczosRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include "graphics/Avx2RegionBegin.inl"
#include "graphics/SimdLanes_avx2.inl"
#include "graphics/effects/LanczosKernels.inl"

namespace vx::effects {
namespace {

struct LanczosAvx2 : simd::Avx2Lanes {
  static constexpr int kRowPixels = 8;
  static constexpr int kBytes = 32;
  static Reg loadHalves(const void* first, const void* second) {
    return _mm256_loadu2_m128i(static_cast<const __m128i*>(second),
                               static_cast<const __m128i*>(first));
  }
  static Reg loadQuadBoth(const uint32_t* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static Reg interleaveLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
  static Reg interleaveHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
  template <int kPattern>
  static Reg splat32(Reg a) {
    return _mm256_shuffle_epi32(a, kPattern);
  }
  template <int kBits>
  static Reg shiftLeft32(Reg a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Reg shiftRightArithmetic32(Reg a) {
    return _mm256_srai_epi32(a, kBits);
  }
  static Reg cmpeq8(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
};

}  // namespace

void addAvx2LanczosRows(LanczosRowSet& set) {
  installLanczosRows<LanczosAvx2>(set);
}

}  // namespace vx::effects

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx::effects {
void addAvx2LanczosRows(LanczosRowSet&) {}
}  // namespace vx::effects
#endif
