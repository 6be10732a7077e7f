// The AVX2 row routines: the shared kernels over 256-bit registers (8 pixels).
// Unpacking and packing work inside each 128-bit half, so a round trip keeps the
// pixel order; the per-pixel weights follow the same halves.
#include <cstring>

#include "graphics/RowRoutines.h"
#include "graphics/Scaler.h"

#if defined(__x86_64__) || defined(__i386__)
#include "graphics/Avx2RegionBegin.inl"
#include "graphics/RowKernels.inl"
#include "graphics/SimdLanes_avx2.inl"

namespace vx {
namespace {

struct Avx2 : simd::Avx2Lanes {
  static constexpr int kPixels = 8;
  static Reg set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static Reg srl8(Reg a) { return _mm256_srli_epi16(a, 8); }
  static Reg srl1(Reg a) { return _mm256_srli_epi16(a, 1); }
  static Reg minU8(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
  static Reg spreadAlpha(Reg r) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(r, 0xFF), 0xFF);
  }
  static Reg sra16of32(Reg a) { return _mm256_srai_epi32(a, 16); }
  static Reg cmpgt32(Reg a, Reg b) { return _mm256_cmpgt_epi32(a, b); }
  static Reg sll16of32(Reg a) { return _mm256_slli_epi32(a, 16); }
  // Inside each half, as lo8/hi8: pixels 0, 1 | 4, 5 and 2, 3 | 6, 7.
  // Eight whole pixels picked by index. Plain loads beat the gather instruction on
  // several processors, and the results are the same.
  static Reg gather32(const uint8_t* base, const int32_t* index) {
    auto at = [&](int k) {
      uint32_t v;
      std::memcpy(&v, base + static_cast<size_t>(index[k]) * 4, 4);
      return static_cast<int>(v);
    };
    return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
  }
  // The mask table entries of 8 pixels (their blue bytes).
  static Reg maskWeights32(const int32_t* table, const uint8_t* mask) {
    return _mm256_setr_epi32(table[mask[0]], table[mask[4]], table[mask[8]], table[mask[12]],
                             table[mask[16]], table[mask[20]], table[mask[24]], table[mask[28]]);
  }
};

}  // namespace

void addAvx2RowRoutines(RowRoutineSet& set) {
  kernels::install<Avx2>(set);
}
void addAvx2ScaleRoutines(ScaleRoutineSet& set) {
  kernels::installScale<Avx2>(set);
}

}  // namespace vx

#include "graphics/Avx2RegionEnd.inl"
#else
namespace vx {
void addAvx2RowRoutines(RowRoutineSet&) {}
void addAvx2ScaleRoutines(ScaleRoutineSet&) {}
}  // namespace vx
#endif
