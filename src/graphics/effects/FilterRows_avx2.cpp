// The effects' AVX2 row routines: the shared kernels over 256-bit registers.
// Unpacking and packing work inside each 128-bit half, so a round trip keeps the
// pixel order.
#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/effects/FilterRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include "graphics/Avx2RegionBegin.inl"
#include "graphics/SimdLanes_avx2.inl"
#include "graphics/effects/FilterKernels.inl"

namespace vx::effects {
namespace {

// The lane operations the shared filter kernels are instantiated with: 8 pixels of 4 bytes fill a
// 256-bit register, as do 8 32-bit sums.
struct FilterAvx2 : simd::Avx2Lanes {
  static constexpr int kPixels = 8;
  static constexpr int kLanes = 8;
  static Reg loadSums(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
  }
  static void storeSums(uint32_t* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r); }
  // Four 16-bit values are packed into 64 bits and repeated four times, one group per pixel once
  // its bytes are widened to words. Casting to uint16_t keeps a negative value's low 16 bits, so
  // -1 becomes 0xFFFF.
  static Reg pattern16(int b, int g, int r, int a) {
    const uint64_t p = static_cast<uint16_t>(b) | (uint64_t{static_cast<uint16_t>(g)} << 16) |
                       (uint64_t{static_cast<uint16_t>(r)} << 32) |
                       (uint64_t{static_cast<uint16_t>(a)} << 48);
    return _mm256_set1_epi64x(static_cast<long long>(p));
  }
  static Reg mulhiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
  static Reg srl7(Reg a) { return _mm256_srli_epi16(a, 7); }
  static Reg srai7(Reg a) { return _mm256_srai_epi16(a, 7); }
  static Reg cmpgt16(Reg a, Reg b) { return _mm256_cmpgt_epi16(a, b); }
  static Reg max16(Reg a, Reg b) { return _mm256_max_epi16(a, b); }
  // Copies word 0 of each 64-bit group across its four words, within each 128-bit half.
  static Reg spreadFirst16(Reg a) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0), 0);
  }
  // Multiplies the low 32 bits of each 64-bit lane into a 64-bit product; the shifts move odd
  // lanes into place and back.
  static Reg mulU32(Reg a, Reg b) { return _mm256_mul_epu32(a, b); }
  static Reg shiftDown32(Reg a) { return _mm256_srli_epi64(a, 32); }
  static Reg shiftUp32(Reg a) { return _mm256_slli_epi64(a, 32); }
  static Reg shiftRight64(Reg a, int n) { return _mm256_srl_epi64(a, _mm_cvtsi32_si128(n)); }
  // True when any byte has its top bit set, as in any lane of a compare result.
  static bool any(Reg a) { return _mm256_movemask_epi8(a) != 0; }
  // Reads only 8 bytes and zero-extends each into a 32-bit lane.
  static Reg widen(const uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static void narrowStore(uint8_t* out, Reg lanes) {
    // Packing works per half: lanes 0 ... 3 end in the low half, 4 ... 7 in the high.
    const Reg words = _mm256_packs_epi32(lanes, lanes);
    // Both packs saturate: a lane below 0 stores 0 and one above 255 stores 255.
    const Reg bytes = _mm256_packus_epi16(words, words);
    const int32_t low = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes));
    const int32_t high = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
    std::memcpy(out, &low, 4);
    std::memcpy(out + 4, &high, 4);
  }
};

}  // namespace

void addAvx2FilterRows(FilterRowSet& set) {
  installFilterRows<FilterAvx2>(set);
}

}  // namespace vx::effects

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx::effects {
// Without an x86 target the given set is left unchanged.
void addAvx2FilterRows(FilterRowSet&) {}
}  // namespace vx::effects
#endif
