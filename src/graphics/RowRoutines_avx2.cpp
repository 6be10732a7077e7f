// The AVX2 row routines: the shared kernels over 256-bit registers (8 pixels).
// Unpacking and packing work inside each 128-bit half, so a round trip keeps the
// pixel order; the per-pixel weights follow the same halves.
//
// Only the functions defined below the target switch are compiled for AVX2; the
// headers above it (and any inline function they hold, which the linker may share
// with other files) stay at the base level, so the program runs without AVX2.
#include "graphics/RowRoutines.h"
#include "graphics/Scaler.h"

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include <immintrin.h>

#include "graphics/RowKernels.inl"

namespace vx {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr int kPixels = 8;
  static Reg load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void store(uint8_t* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r); }
  static Reg lo8(Reg r) { return _mm256_unpacklo_epi8(r, _mm256_setzero_si256()); }
  static Reg hi8(Reg r) { return _mm256_unpackhi_epi8(r, _mm256_setzero_si256()); }
  static Reg pack(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static Reg set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg add8(Reg a, Reg b) { return _mm256_add_epi8(a, b); }
  static Reg srl8(Reg a) { return _mm256_srli_epi16(a, 8); }
  static Reg srl1(Reg a) { return _mm256_srli_epi16(a, 1); }
  static Reg and_(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg or_(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg andnot_(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg addsU8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static Reg subsU8(Reg a, Reg b) { return _mm256_subs_epu8(a, b); }
  static Reg maxU8(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
  static Reg minU8(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
  static Reg spreadAlpha(Reg r) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(r, 0xFF), 0xFF);
  }
  // lo8 holds pixels 0, 1 (low half) and 4, 5 (high half); hi8 holds 2, 3 and 6, 7.
  static Reg spreadWeightsLo(const int16_t* w) {
    return _mm256_set_epi16(w[5], w[5], w[5], w[5], w[4], w[4], w[4], w[4],
                            w[1], w[1], w[1], w[1], w[0], w[0], w[0], w[0]);
  }
  static Reg spreadWeightsHi(const int16_t* w) {
    return _mm256_set_epi16(w[7], w[7], w[7], w[7], w[6], w[6], w[6], w[6],
                            w[3], w[3], w[3], w[3], w[2], w[2], w[2], w[2]);
  }
};

}  // namespace

void addAvx2RowRoutines(RowRoutineSet& set) { kernels::install<Avx2>(set); }
LerpRowsRoutine lerpRowsAvx2() { return kernels::lerpRows<Avx2>; }

}  // namespace vx

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else
namespace vx {
void addAvx2RowRoutines(RowRoutineSet&) {}
LerpRowsRoutine lerpRowsAvx2() { return lerpRowsPlain; }
}  // namespace vx
#endif
