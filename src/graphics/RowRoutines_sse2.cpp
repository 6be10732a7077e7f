// The SSE2 row routines: the shared kernels over 128-bit registers (4 pixels).
#include "graphics/RowRoutines.h"
#include "graphics/Scaler.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

#include "graphics/RowKernels.inl"
#include "graphics/SimdLanes_sse2.inl"

namespace vx {
namespace {

struct Sse2 : simd::Sse2Lanes {
  static constexpr int kPixels = 4;
  static Reg set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static Reg srl8(Reg a) { return _mm_srli_epi16(a, 8); }
  static Reg srl1(Reg a) { return _mm_srli_epi16(a, 1); }
  static Reg minU8(Reg a, Reg b) { return _mm_min_epu8(a, b); }
  // The alpha lane of each pixel copied into its four lanes.
  static Reg spreadAlpha(Reg r) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(r, 0xFF), 0xFF); }
  static Reg sra16of32(Reg a) { return _mm_srai_epi32(a, 16); }
  static Reg cmpgt32(Reg a, Reg b) { return _mm_cmpgt_epi32(a, b); }
  static Reg sll16of32(Reg a) { return _mm_slli_epi32(a, 16); }
  // Four whole pixels picked by index.
  static Reg gather32(const uint8_t* base, const int32_t* index) {
    auto at = [&](int k) {
      uint32_t v;
      std::memcpy(&v, base + static_cast<size_t>(index[k]) * 4, 4);
      return static_cast<int>(v);
    };
    return _mm_set_epi32(at(3), at(2), at(1), at(0));
  }
  // The mask table entries of 4 pixels (their blue bytes), one per 32-bit lane.
  static Reg maskWeights32(const int32_t* table, const uint8_t* mask) {
    return _mm_set_epi32(table[mask[12]], table[mask[8]], table[mask[4]], table[mask[0]]);
  }
};

}  // namespace

void addSse2RowRoutines(RowRoutineSet& set) {
  kernels::install<Sse2>(set);
}
void addSse2ScaleRoutines(ScaleRoutineSet& set) {
  kernels::installScale<Sse2>(set);
}

}  // namespace vx
#else
namespace vx {
void addSse2RowRoutines(RowRoutineSet&) {}
void addSse2ScaleRoutines(ScaleRoutineSet&) {}
}  // namespace vx
#endif
