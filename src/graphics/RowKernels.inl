// The vector row routines, written once over a small trait `V` of register
// operations; RowRoutines_sse2.cpp and RowRoutines_avx2.cpp instantiate them with
// 128-bit and 256-bit registers, each file compiled for its own instruction set.
//
// Every blend is rewritten so that it stays in unsigned 16-bit lanes and gives the
// bytes of the plain routine exactly: d + floor((F - d) w / 256) equals
// (d (256 - w) + F w) >> 8 because d * 256 is a whole multiple of 256, and the sum
// is at most 255 * 256. The pixels after the last whole register go to the plain
// routine; registers hold an even number of pixels, so the 8-byte groups of the
// crossfade line up with the plain routine's.
#pragma once

namespace vx::kernels {
// Internal linkage: each including file is compiled for a different instruction set,
// so none of these may be merged across files by the linker.
namespace {

template <class V>
inline typename V::Reg mixWeighted(typename V::Reg d16, typename V::Reg f16, typename V::Reg w16) {
  const auto full = V::set16(256);
  return V::srl8(V::add16(V::mul16(d16, V::sub16(full, w16)), V::mul16(f16, w16)));
}

inline void plainTail(DrawKind kind, const RowParams& p, uint8_t* dst, const uint8_t* src,
                      const uint8_t* mask, int done, int pixels) {
  if (done >= pixels) return;
  const size_t offset = static_cast<size_t>(done) * 4;
  plainRowRoutines().routine(kind, p.mode, p.alpha)(p, dst + offset, src + offset,
                                                    mask ? mask + offset : nullptr, pixels - done);
}

// floor(x / 255) for x = s d up to 255 * 255, exact in unsigned 16-bit lanes.
template <class V>
inline typename V::Reg div255(typename V::Reg x) {
  return V::srl8(V::add16(V::add16(x, V::set16(1)), V::srl8(x)));
}

// The blend modes whose formula vectors compute exactly; the others stay table
// lookups in the plain routines.
constexpr bool isVectorMode(int m) {
  return m == 0 || (m >= 1 && m <= 3) || (m >= 5 && m <= 9);
}

// Multiply s d / 255, screen s + d - s d / 255 and exclusion s + d - 2 (s d / 255)
// on 16-bit lanes.
template <class V, int M>
inline typename V::Reg blendLanes(typename V::Reg s16, typename V::Reg d16) {
  const auto product = div255<V>(V::mul16(s16, d16));
  if constexpr (M == 3)
    return product;
  else if constexpr (M == 5)
    return V::sub16(V::add16(s16, d16), product);
  else
    return V::sub16(V::add16(s16, d16), V::add16(product, product));
}

// F(d, s) of every byte of a register.
template <class V, int M>
inline typename V::Reg blendBytes(typename V::Reg s, typename V::Reg d) {
  static_assert(isVectorMode(M));
  if constexpr (M == 0)
    return s;
  else if constexpr (M == 1)
    return V::addsU8(s, d);
  else if constexpr (M == 2)
    return V::subsU8(s, d);
  else if constexpr (M == 6)
    return V::maxU8(s, d);
  else if constexpr (M == 7)
    return V::minU8(s, d);
  else if constexpr (M == 8)
    return V::or_(V::subsU8(s, d), V::subsU8(d, s));  // |s - d|
  else {
    return V::pack(blendLanes<V, M>(V::lo8(s), V::lo8(d)), blendLanes<V, M>(V::hi8(s), V::hi8(d)));
  }
}

// Kind 101 at full alpha: every byte, alpha included, becomes F(d, s).
template <class V, int M>
void opaqueFull(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                int pixels) {
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
    V::store(dst + i * 4, blendBytes<V, M>(s, d));
  }
  plainTail(DrawKind::Opaque, p, dst, src, mask, i, pixels);
}

// Kind 101, mode 0, alpha below 256: one rule for every whole 8-byte group.
template <class V>
void opaqueFaded(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                 int pixels) {
  const int a = p.alpha;
  int i = 0;
  if (a == 128) {
    const auto low7 = V::set8(0x7F);
    for (; i + V::kPixels <= pixels; i += V::kPixels) {
      const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
      V::store(dst + i * 4, V::add8(V::and_(V::srl1(d), low7), V::and_(V::srl1(s), low7)));
    }
  } else {
    // Below 128 and above 128 the rules both come to (d (256 - a) + s a) >> 8.
    const auto w = V::set16(a);
    for (; i + V::kPixels <= pixels; i += V::kPixels) {
      const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
      const auto lo = mixWeighted<V>(V::lo8(d), V::lo8(s), w);
      const auto hi = mixWeighted<V>(V::hi8(d), V::hi8(s), w);
      V::store(dst + i * 4, V::pack(lo, hi));
    }
  }
  plainTail(DrawKind::Opaque, p, dst, src, mask, i, pixels);
}

// Keeps the destination's alpha bytes in a result.
template <class V>
inline typename V::Reg keepAlpha(typename V::Reg result, typename V::Reg d) {
  const auto alphaBytes = V::set32(0xFF000000u);
  return V::or_(V::andnot_(alphaBytes, result), V::and_(alphaBytes, d));
}

// Kind 103, alpha 256: d + floor((F - d) (sa + 1) / 256).
template <class V, int M>
void alphaFull(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
               int pixels) {
  const auto one = V::set16(1);
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
    const auto f = blendBytes<V, M>(s, d);
    const auto lo = mixWeighted<V>(V::lo8(d), V::lo8(f), V::add16(V::spreadAlpha(V::lo8(s)), one));
    const auto hi = mixWeighted<V>(V::hi8(d), V::hi8(f), V::add16(V::spreadAlpha(V::hi8(s)), one));
    V::store(dst + i * 4, keepAlpha<V>(V::pack(lo, hi), d));
  }
  plainTail(DrawKind::PerPixelAlpha, p, dst, src, mask, i, pixels);
}

// Kind 103, a blend mode, alpha below 256: weight (a (sa + 1)) >> 8, at most 65280
// before the shift while a < 256.
template <class V, int M>
void alphaFadedBlend(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                     int pixels) {
  const auto a = V::set16(p.alpha), one = V::set16(1);
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
    const auto f = blendBytes<V, M>(s, d);
    const auto wLo = V::srl8(V::mul16(V::add16(V::spreadAlpha(V::lo8(s)), one), a));
    const auto wHi = V::srl8(V::mul16(V::add16(V::spreadAlpha(V::hi8(s)), one), a));
    const auto r = V::pack(mixWeighted<V>(V::lo8(d), V::lo8(f), wLo),
                           mixWeighted<V>(V::hi8(d), V::hi8(f), wHi));
    V::store(dst + i * 4, keepAlpha<V>(r, d));
  }
  plainTail(DrawKind::PerPixelAlpha, p, dst, src, mask, i, pixels);
}

// Kind 103, mode 0, alpha below 256: a' = (a sa) >> 8, then two separately
// truncated products.
template <class V>
void alphaFaded(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                int pixels) {
  const auto a = V::set16(p.alpha), one = V::set16(1), full = V::set16(256);
  auto half = [&](typename V::Reg d16, typename V::Reg s16) {
    const auto w = V::srl8(V::mul16(V::spreadAlpha(s16), a));
    return V::add16(V::srl8(V::mul16(d16, V::sub16(full, w))),
                    V::srl8(V::mul16(V::add16(w, one), s16)));
  };
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
    const auto r = V::pack(half(V::lo8(d), V::lo8(s)), half(V::hi8(d), V::hi8(s)));
    V::store(dst + i * 4, keepAlpha<V>(r, d));
  }
  plainTail(DrawKind::PerPixelAlpha, p, dst, src, mask, i, pixels);
}

// The mask weights of a block of pixels, each spread over the four 16-bit lanes of
// its pixel in lo8 and hi8 order. Weights of 1 or less leave a pixel alone, which a
// weight of 0 does exactly.
template <class V>
inline void maskWeights(const RowParams& p, const uint8_t* mask, typename V::Reg& lo,
                        typename V::Reg& hi) {
  auto w = V::maskWeights32(p.maskTable, mask);  // one 32-bit lane per pixel
  w = V::and_(w, V::cmpgt32(w, V::set32(1)));
  const auto twice = V::or_(w, V::sll16of32(w));  // (w, w) in every 32-bit lane
  lo = V::unpacklo32(twice, twice);
  hi = V::unpackhi32(twice, twice);
}

// Kind 102: the mask weight per pixel.
template <class V, int M>
void opaqueMasked(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                  int pixels) {
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    typename V::Reg wLo, wHi;
    maskWeights<V>(p, mask + i * 4, wLo, wHi);
    const auto d = V::load(dst + i * 4);
    const auto f = blendBytes<V, M>(V::load(src + i * 4), d);
    const auto lo = mixWeighted<V>(V::lo8(d), V::lo8(f), wLo);
    const auto hi = mixWeighted<V>(V::hi8(d), V::hi8(f), wHi);
    V::store(dst + i * 4, keepAlpha<V>(V::pack(lo, hi), d));
  }
  plainTail(DrawKind::OpaqueMasked, p, dst, src, mask, i, pixels);
}

// Kind 104, mode 0: d + floor((s - d) v / 65536) with v = w sa up to 65280, which
// needs 32 bits. The product is made by multiply-add of 16-bit pairs: with
// v = 2 h + o (o the low bit), (s - d) h + (s - d) (h + o) = (s - d) v, and both h and
// h + o fit a signed 16-bit lane.
template <class V>
inline typename V::Reg alphaMaskedHalf(typename V::Reg d16, typename V::Reg s16,
                                       typename V::Reg w16) {
  const auto one = V::set16(1), zero = V::set16(0);
  const auto diff = V::sub16(s16, d16);
  const auto v = V::mul16(V::spreadAlpha(s16), w16);
  const auto h = V::srl1(v);
  const auto t = V::add16(h, V::and_(v, one));
  const auto first = V::add32(V::sra16of32(V::madd(V::unpacklo16(diff, diff), V::unpacklo16(h, t))),
                              V::unpacklo16(d16, zero));
  const auto second =
      V::add32(V::sra16of32(V::madd(V::unpackhi16(diff, diff), V::unpackhi16(h, t))),
               V::unpackhi16(d16, zero));
  return V::packs32(first, second);
}

template <class V>
void alphaMasked(const RowParams& p, uint8_t* dst, const uint8_t* src, const uint8_t* mask,
                 int pixels) {
  int i = 0;
  for (; i + V::kPixels <= pixels; i += V::kPixels) {
    typename V::Reg wLo, wHi;
    maskWeights<V>(p, mask + i * 4, wLo, wHi);
    const auto d = V::load(dst + i * 4), s = V::load(src + i * 4);
    const auto lo = alphaMaskedHalf<V>(V::lo8(d), V::lo8(s), wLo);
    const auto hi = alphaMaskedHalf<V>(V::hi8(d), V::hi8(s), wHi);
    V::store(dst + i * 4, keepAlpha<V>(V::pack(lo, hi), d));
  }
  plainTail(DrawKind::PerPixelAlphaMasked, p, dst, src, mask, i, pixels);
}

// The presenter's vertical blend of two rows with one weight for the whole row.
template <class V>
void lerpRows(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int f, int bytes) {
  const auto w = V::set16(f);
  int i = 0;
  for (; i + V::kPixels * 4 <= bytes; i += V::kPixels * 4) {
    const auto t = V::load(top + i), b = V::load(bottom + i);
    V::store(out + i, V::pack(mixWeighted<V>(V::lo8(t), V::lo8(b), w),
                              mixWeighted<V>(V::hi8(t), V::hi8(b), w)));
  }
  if (i < bytes) lerpRowsPlain(out + i, top + i, bottom + i, f, bytes - i);
}

inline RowSamples samplesFrom(const RowSamples& xs, int i) {
  return {xs.first + i, xs.second + i, xs.weightPairs + i, xs.width - i};
}

// Nearest-neighbour row: gathered source pixels.
template <class V>
void pickRow(uint8_t* out, const uint8_t* src, const RowSamples& xs) {
  int i = 0;
  for (; i + V::kPixels <= xs.width; i += V::kPixels)
    V::store(out + i * 4, V::gather32(src, xs.first + i));
  if (i < xs.width) pickRowPlain(out + i * 4, src, samplesFrom(xs, i));
}

// Horizontal bilinear row: two gathered neighbours and a weight per pixel.
template <class V>
void blendRow(uint8_t* out, const uint8_t* src, const RowSamples& xs) {
  int i = 0;
  for (; i + V::kPixels <= xs.width; i += V::kPixels) {
    const auto a = V::gather32(src, xs.first + i), b = V::gather32(src, xs.second + i);
    const auto pairs = V::load(reinterpret_cast<const uint8_t*>(xs.weightPairs + i));
    const auto lo = mixWeighted<V>(V::lo8(a), V::lo8(b), V::unpacklo32(pairs, pairs));
    const auto hi = mixWeighted<V>(V::hi8(a), V::hi8(b), V::unpackhi32(pairs, pairs));
    V::store(out + i * 4, V::pack(lo, hi));
  }
  if (i < xs.width) blendRowPlain(out + i * 4, src, samplesFrom(xs, i));
}

template <class V>
void installScale(ScaleRoutineSet& set) {
  set.pickRow = pickRow<V>;
  set.blendRow = blendRow<V>;
  set.lerpRows = lerpRows<V>;
}

// The kinds of one vector mode. Kind 101 below full alpha and kind 104 keep their own
// rounding in blend modes (a ceiling, a 17-bit weight), so those stay plain there.
template <class V, int M>
void installMode(RowRoutineSet& set) {
  set.opaque[M][1] = opaqueFull<V, M>;
  set.perPixelAlpha[M][1] = alphaFull<V, M>;
  set.opaqueMasked[M] = opaqueMasked<V, M>;
  if constexpr (M == 0) {
    set.opaque[0][0] = opaqueFaded<V>;
    set.perPixelAlpha[0][0] = alphaFaded<V>;
    set.perPixelAlphaMasked[0] = alphaMasked<V>;
  } else {
    set.perPixelAlpha[M][0] = alphaFadedBlend<V, M>;
  }
}

template <class V>
void install(RowRoutineSet& set) {
  installMode<V, 0>(set);
  installMode<V, 1>(set);
  installMode<V, 2>(set);
  installMode<V, 3>(set);
  installMode<V, 5>(set);
  installMode<V, 6>(set);
  installMode<V, 7>(set);
  installMode<V, 8>(set);
  installMode<V, 9>(set);
}

}  // namespace
}  // namespace vx::kernels
