// The effects' SSE2 row routines: the shared kernels over 128-bit registers.
#include "graphics/effects/FilterRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/SimdLanes_sse2.inl"
#include "graphics/effects/FilterKernels.inl"

namespace vx::effects {
namespace {

// The register primitives the shared filter kernels are instantiated with, each one SSE2
// instruction or a short sequence over a 128-bit register of four 32-bit lanes.
struct FilterSse2 : simd::Sse2Lanes {
  static constexpr int kPixels = 4;
  static constexpr int kLanes = 4;
  static Reg loadSums(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Reg*>(p));
  }
  static void storeSums(uint32_t* p, Reg r) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), r); }
  // Eight 16-bit words repeating b, g, r, a twice, so per-channel constants line up with two
  // pixels held as 16-bit words.
  static Reg pattern16(int b, int g, int r, int a) {
    return _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r),
                          static_cast<short>(a), static_cast<short>(b), static_cast<short>(g),
                          static_cast<short>(r), static_cast<short>(a));
  }
  static Reg mulhiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
  static Reg srl7(Reg a) { return _mm_srli_epi16(a, 7); }
  static Reg srai7(Reg a) { return _mm_srai_epi16(a, 7); }
  static Reg cmpgt16(Reg a, Reg b) { return _mm_cmpgt_epi16(a, b); }
  static Reg max16(Reg a, Reg b) { return _mm_max_epi16(a, b); }
  // Word 0 fills words 0 to 3 and word 4 fills words 4 to 7, one value per pixel half.
  static Reg spreadFirst16(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0), 0); }
  // Multiplies only the unsigned low 32 bits of each 64-bit half into a full 64-bit product;
  // shiftDown32 brings the odd lanes there first.
  static Reg mulU32(Reg a, Reg b) { return _mm_mul_epu32(a, b); }
  static Reg shiftDown32(Reg a) { return _mm_srli_epi64(a, 32); }
  static Reg shiftUp32(Reg a) { return _mm_slli_epi64(a, 32); }
  static Reg shiftRight64(Reg a, int n) { return _mm_srl_epi64(a, _mm_cvtsi32_si128(n)); }
  static bool any(Reg a) { return _mm_movemask_epi8(a) != 0; }
  static Reg widen(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    const Reg zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
  }
  static void narrowStore(uint8_t* out, Reg lanes) {
    // Signed saturation to 16 bits, then unsigned saturation to bytes, so each lane lands in 0 ...
    // 255 before the low four bytes are stored.
    const int32_t v = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(lanes, lanes), lanes));
    std::memcpy(out, &v, 4);
  }
};

}  // namespace

void addSse2FilterRows(FilterRowSet& set) {
  installFilterRows<FilterSse2>(set);
}

}  // namespace vx::effects
#else
namespace vx::effects {
void addSse2FilterRows(FilterRowSet&) {}
}  // namespace vx::effects
#endif
