// The Lanczos-2 SSE2 row routines: the shared kernels over 128-bit registers.
#include "graphics/effects/LanczosRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstddef>

#include "graphics/SimdLanes_sse2.inl"
#include "graphics/effects/LanczosKernels.inl"

namespace vx::effects {
namespace {

// The SSE2 primitives for the shared Lanczos kernels: one row-pass result per register and 16
// bytes per column-pass step.
struct LanczosSse2 : simd::Sse2Lanes {
  static constexpr int kRowPixels = 4;
  static constexpr int kBytes = 16;
  // With one result per register only the first window is loaded; the second pointer serves the
  // two-half layout of the wider registers and is ignored here.
  static Reg loadHalves(const void* first, const void*) {
    return _mm_loadu_si128(static_cast<const Reg*>(first));
  }
  // Loads the four split words of four taps as they are; nothing is repeated across halves at this
  // width.
  static Reg loadQuadBoth(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Reg*>(p));
  }
  static Reg interleaveLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
  static Reg interleaveHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
  template <int kPattern>
  static Reg splat32(Reg a) {
    return _mm_shuffle_epi32(a, kPattern);
  }
  template <int kBits>
  static Reg shiftLeft32(Reg a) {
    return _mm_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Reg shiftRightArithmetic32(Reg a) {
    return _mm_srai_epi32(a, kBits);
  }
  static Reg cmpeq8(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
};

}  // namespace

void addSse2LanczosRows(LanczosRowSet& set) {
  installLanczosRows<LanczosSse2>(set);
}

}  // namespace vx::effects
#else
namespace vx::effects {
void addSse2LanczosRows(LanczosRowSet&) {}
}  // namespace vx::effects
#endif
