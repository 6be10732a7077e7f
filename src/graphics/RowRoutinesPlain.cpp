// The reference row routines: the blend rules of the four draw kinds written byte by
// byte. The vector sets are tested against these on random rows.
#include <cstring>
#include <utility>

#include "graphics/RowRoutines.h"

namespace vx {

namespace {

template <int M>
inline int blendOf(const uint8_t* table, int d, int s) {
  if constexpr (M == 0)
    return s;
  else
    return table[s * 256 + d];
}

// d + floor((F - d) w / 256): shifting a negative value right rounds toward minus
// infinity, which is the floor the rule asks for.
inline uint8_t mix256(int d, int f, int w) {
  return static_cast<uint8_t>(d + (((f - d) * w) >> 8));
}

// Kind 101, layer alpha 256: every byte, alpha included, becomes F(d, s).
template <int M>
void opaqueFull(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t*, int pixels) {
  if constexpr (M == 0) {
    std::memcpy(dst, src, static_cast<size_t>(pixels) * 4);
  } else {
    const uint8_t* table = p.tables->mode(M);
    for (int i = 0, n = pixels * 4; i < n; ++i) dst[i] = blendOf<M>(table, dst[i], src[i]);
  }
}

// Kind 101, layer alpha below 256, every byte alpha included.
template <int M>
void opaqueFaded(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t*, int pixels) {
  const int a = p.alpha;
  const int n = pixels * 4;
  if constexpr (M == 0) {
    // The crossfade works on groups of 8 bytes with a rule per alpha range; the bytes
    // after the last whole group take the first rule whatever the alpha.
    const int groups = n & ~7;
    int i = 0;
    for (; i < groups; ++i) {
      const int d = dst[i], s = src[i];
      if (a < 128)
        dst[i] = static_cast<uint8_t>(d + (((s - d) * a) >> 8));
      else if (a == 128)
        dst[i] = static_cast<uint8_t>((d >> 1) + (s >> 1));
      else
        dst[i] = static_cast<uint8_t>(s + (((d - s) * (256 - a)) >> 8));
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>(dst[i] + (((src[i] - dst[i]) * a) >> 8));
  } else {
    const uint8_t* table = p.tables->mode(M);
    for (int i = 0; i < n; ++i) {
      const int d = dst[i], f = blendOf<M>(table, d, src[i]);
      if constexpr (M == 8) {
        dst[i] = static_cast<uint8_t>(d + a * (f - d) / 256);  // truncating toward zero
      } else {
        // d - ceil(a (d - F) / 256), which is d + floor(a (F - d) / 256).
        const int x = a * (d - f);
        const int up = x >= 0 ? (x + 255) / 256 : -((-x) / 256);
        dst[i] = static_cast<uint8_t>(d - up);
      }
    }
  }
}

// Kind 103: colour bytes weighted by the source alpha, the destination alpha kept.
template <int M>
void alphaFull(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t*, int pixels) {
  const uint8_t* table = M == 0 ? nullptr : p.tables->mode(M);
  for (int i = 0; i < pixels; ++i, dst += 4, src += 4) {
    const int w = src[3] + 1;
    for (int c = 0; c < 3; ++c) dst[c] = mix256(dst[c], blendOf<M>(table, dst[c], src[c]), w);
  }
}

template <int M>
void alphaFaded(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t*, int pixels) {
  const int a = p.alpha;
  const uint8_t* table = M == 0 ? nullptr : p.tables->mode(M);
  for (int i = 0; i < pixels; ++i, dst += 4, src += 4) {
    if constexpr (M == 0) {
      const int weight = (a * src[3]) >> 8;
      for (int c = 0; c < 3; ++c)
        dst[c] =
            static_cast<uint8_t>(((dst[c] * (256 - weight)) >> 8) + (((weight + 1) * src[c]) >> 8));
    } else {
      const int w = (a * src[3] + a) / 256;
      for (int c = 0; c < 3; ++c) dst[c] = mix256(dst[c], blendOf<M>(table, dst[c], src[c]), w);
    }
  }
}

// Kind 102: the mask's blue byte picks a weight from the mask table.
template <int M>
void opaqueMasked(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                  int pixels) {
  const uint8_t* table = M == 0 ? nullptr : p.tables->mode(M);
  for (int i = 0; i < pixels; ++i, dst += 4, src += 4, mask += 4) {
    const int w = p.maskTable[mask[0]];
    if (w <= 1) continue;
    for (int c = 0; c < 3; ++c) dst[c] = mix256(dst[c], blendOf<M>(table, dst[c], src[c]), w);
  }
}

// Kind 104: mask weight times source alpha, in 1/65536.
template <int M>
void alphaMasked(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                 int pixels) {
  const uint8_t* table = M == 0 ? nullptr : p.tables->mode(M);
  for (int i = 0; i < pixels; ++i, dst += 4, src += 4, mask += 4) {
    const int w = p.maskTable[mask[0]];
    if (w <= 1) continue;
    const int v = M == 0 ? w * src[3] : w * (src[3] + 1);
    for (int c = 0; c < 3; ++c) {
      const int d = dst[c];
      dst[c] = static_cast<uint8_t>(
          d + ((static_cast<int64_t>(blendOf<M>(table, d, src[c]) - d) * v) >> 16));
    }
  }
}

template <int... M>
void fill(RowRoutineSet& set, std::integer_sequence<int, M...>) {
  ((set.opaque[M] = {opaqueFaded<M>, opaqueFull<M>}), ...);
  ((set.opaqueMasked[M] = opaqueMasked<M>), ...);
  ((set.perPixelAlpha[M] = {alphaFaded<M>, alphaFull<M>}), ...);
  ((set.perPixelAlphaMasked[M] = alphaMasked<M>), ...);
}

}  // namespace

RowRoutineSet makePlainRowRoutines() {
  RowRoutineSet set;
  set.level = SimdLevel::Plain;
  fill(set, std::make_integer_sequence<int, kBlendModeCount>{});
  return set;
}

const RowRoutineSet& plainRowRoutines() {
  static const RowRoutineSet set = makePlainRowRoutines();
  return set;
}

const RowRoutineSet& rowRoutines(SimdLevel level) {
  static const std::array<RowRoutineSet, kSimdLevelCount> sets =
      setsPerLevel(plainRowRoutines(), addSse2RowRoutines, addAvx2RowRoutines);
  return sets[static_cast<size_t>(level)];
}

}  // namespace vx
