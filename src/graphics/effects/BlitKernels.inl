// The vector blit kernels, written once over a register type V (see BlitRows_sse2.cpp
// and BlitRows_avx2.cpp). Included only by those files, inside their target switch.
//
// V provides: kBytes, load, store, zero, lo8/hi8 (bytes to 16-bit lanes), pack
// (16-bit lanes back to bytes with unsigned saturation), sub16, mul16, add16, sra8
// (arithmetic shift right by 8), srl1of8 (each byte halved), add8, set16, set32,
// zero, and alphaAll(r, value) (every pixel's alpha byte equals value); for the
// draw over also 32-bit add32, sub32, and_, srl32, sll32, cmpeq32, packs32, 16-bit
// mulhi16, sll16, srl16, or_, andnot, the unpacks and divideTruncating (32-bit lanes
// through single-precision division, truncated).

namespace blit_kernels {

template <class V>
void crossfade(uint8_t* out, const uint8_t* t, const uint8_t* u, int bytes, int v) {
  const int grouped = bytes & ~7;
  int i = 0;
  // Below 128 the step from t toward u, above it the step from u toward t, each with
  // a weight under 128 so the 16-bit products never overflow.
  if (v == 128) {
    for (; i + V::kBytes <= grouped; i += V::kBytes)
      V::store(out + i, V::add8(V::srl1of8(V::load(t + i)), V::srl1of8(V::load(u + i))));
  } else {
    const bool low = v < 128;
    const auto weight = V::set16(low ? v : 256 - v);
    for (; i + V::kBytes <= grouped; i += V::kBytes) {
      const auto a = V::load(low ? t + i : u + i);
      const auto b = V::load(low ? u + i : t + i);
      const auto lo =
          V::add16(V::lo8(a), V::sra8(V::mul16(V::sub16(V::lo8(b), V::lo8(a)), weight)));
      const auto hi =
          V::add16(V::hi8(a), V::sra8(V::mul16(V::sub16(V::hi8(b), V::hi8(a)), weight)));
      V::store(out + i, V::pack(lo, hi));
    }
  }
  crossfadeRowPlain(out + i, t + i, u + i, bytes - i, v);
}

// Draw over for a group of pixels at once, exactly as drawOverPixel:
//   out = (d + s - trunc(d s / 255)) & 0xFF, with trunc(x / 255) = (x + 1 + (x >> 8)) >> 8
//   for x up to 255 x 255;
//   q = trunc(s 256 / out) (0 when out is 0), by single-precision division, which is
//   exact here: a quotient below 65281 of a divisor below 256 is never within half a
//   unit in the last place of a whole number without being one;
//   each colour c_d + ((c_s - c_d) q >> 8), the product taken to 32 bits from its
//   16-bit halves and bits 8 ... 23 kept.
// c_d + ((c_s - c_d) q >> 8) on 16-bit lanes.
template <class V>
typename V::Reg mixHalf(typename V::Reg cd, typename V::Reg cs, typename V::Reg weight) {
  const typename V::Reg diff = V::sub16(cs, cd);
  const typename V::Reg lo = V::mul16(diff, weight), hi = V::mulhi16(diff, weight);
  return V::add16(cd, V::or_(V::sll16(hi, 8), V::srl16(lo, 8)));
}

template <class V>
typename V::Reg drawOverGroup(typename V::Reg d, typename V::Reg s) {
  using Reg = typename V::Reg;
  const Reg da = V::srl32(d, 24), sa = V::srl32(s, 24);
  const Reg x = V::mul16(da, sa);
  const Reg product = V::srl32(V::add32(V::add32(x, V::set32(1)), V::srl32(x, 8)), 8);
  const Reg out = V::and_(V::sub32(V::add32(da, sa), product), V::set32(0xFF));
  const Reg q = V::andnot_(V::cmpeq32(out, V::zero()), V::divideTruncating(V::sll32(sa, 8), out));
  const Reg q16 = V::packs32(q, q);
  const Reg qPairs = V::unpacklo16(q16, q16);
  const Reg qLow = V::unpacklo32(qPairs, qPairs), qHigh = V::unpackhi32(qPairs, qPairs);
  const Reg colours =
      V::pack(mixHalf<V>(V::lo8(d), V::lo8(s), qLow), mixHalf<V>(V::hi8(d), V::hi8(s), qHigh));
  return V::or_(V::and_(colours, V::set32(0x00FFFFFF)), V::sll32(out, 24));
}

template <class V>
void drawOver(uint8_t* destination, const uint8_t* source, int pixels, const BlendTables& tables) {
  constexpr int kPixels = V::kBytes / 4;
  int i = 0;
  for (; i + kPixels <= pixels; i += kPixels) {
    uint8_t* d = destination + static_cast<size_t>(i) * 4;
    const auto s = V::load(source + static_cast<size_t>(i) * 4);
    // Opaque source pixels arrive as they are; transparent ones change nothing.
    if (V::alphaAll(s, 0xFF))
      V::store(d, s);
    else if (!V::alphaAll(s, 0))
      V::store(d, drawOverGroup<V>(V::load(d), s));
  }
  drawOverRowPlain(destination + static_cast<size_t>(i) * 4, source + static_cast<size_t>(i) * 4,
                   pixels - i, tables);
}

template <class V>
void install(BlitRowSet& set) {
  set.crossfade = crossfade<V>;
  set.drawOver = drawOver<V>;
}

}  // namespace blit_kernels
