// The effects' vector row routines, written once over a register traits struct `T`
// (FilterRows_sse2.cpp, FilterRows_avx2.cpp). Included by those files only, after
// their target switch, so everything here is compiled for their level.
//
// T provides: Reg, kPixels (pixels per register), kLanes (32-bit lanes), load/store,
// set32, pattern16 (four 16-bit values repeated per pixel), set16, the byte and
// 16-bit arithmetic below, widen (kLanes bytes to 32-bit lanes) and narrowStore.

namespace vx::effects {
// Internal linkage: each including file gets its own copies, compiled for its level.
namespace {

// Finishes a row with the plain routine from pixel `done` on.
template <class... Args, class... Params>
void plainTail(void (*routine)(uint8_t*, const uint8_t*, int, Params...), uint8_t* out,
               const uint8_t* in, int pixels, int done, Args&&... args) {
  if (done < pixels)
    routine(out + 4 * done, in + 4 * done, pixels - done, std::forward<Args>(args)...);
}

template <class T>
void brightness(uint8_t* out, const uint8_t* in, int pixels, int delta) {
  const uint32_t d = static_cast<uint32_t>(std::min(delta < 0 ? -delta : delta, 255));
  const typename T::Reg amount = T::set32(d | (d << 8) | (d << 16));
  int i = 0;
  for (; i + T::kPixels <= pixels; i += T::kPixels) {
    const typename T::Reg v = T::load(in + 4 * i);
    T::store(out + 4 * i, delta >= 0 ? T::addsU8(v, amount) : T::subsU8(v, amount));
  }
  plainTail(plainFilterRows().brightness, out, in, pixels, i, delta);
}

template <class T>
void tone(uint8_t* out, const uint8_t* in, int pixels, const ToneAmounts& t) {
  using Reg = typename T::Reg;
  const Reg lighten = T::pattern16(t.lighten[0], t.lighten[1], t.lighten[2], 0);
  const Reg darken = T::pattern16(t.darken[0], t.darken[1], t.darken[2], 0);
  const Reg full = T::set16(255);
  auto step = [&](Reg x) {
    return T::sub16(T::add16(x, T::srl7(T::mul16(lighten, T::sub16(full, x)))),
                    T::srl7(T::mul16(darken, x)));
  };
  int i = 0;
  for (; i + T::kPixels <= pixels; i += T::kPixels) {
    const Reg v = T::load(in + 4 * i);
    T::store(out + 4 * i, T::pack(step(T::lo8(v)), step(T::hi8(v))));
  }
  plainTail(plainFilterRows().tone, out, in, pixels, i, t);
}

// Quotients of non-negative 16-bit lanes, through 32-bit lanes.
template <class T>
typename T::Reg divide16(typename T::Reg numerator, typename T::Reg divisor) {
  const typename T::Reg zero = T::zero();
  return T::packs32(
      T::divideTruncating(T::unpacklo16(numerator, zero), T::unpacklo16(divisor, zero)),
      T::divideTruncating(T::unpackhi16(numerator, zero), T::unpackhi16(divisor, zero)));
}

// Saturation in 16-bit lanes. Lowering saturation always stays inside 0 ... 255.
// Raising it can leave the range; a channel that does has its factor lowered to the
// limit, (255 - x) * 128 / (x - grey) above the grey or x * 128 / (grey - x) below it,
// a division done in single precision (exact: the numerator is below 2^15). Then
// x + (x - grey) k / 128 lands inside the range by construction.
template <class T>
void saturation(uint8_t* out, const uint8_t* in, int pixels, int g) {
  using Reg = typename T::Reg;
  const Reg ones = T::pattern16(1, 1, 1, 0);
  const Reg third = T::set16(21846);  // (s * 21846) >> 16 == s / 3 for s <= 765
  const Reg factor = T::set16(g < 128 ? 128 - g : g - 128);
  const Reg colours = T::pattern16(-1, -1, -1, 0);
  const Reg zero = T::set16(0), one = T::set16(1), top = T::set16(255), half = T::set16(128);
  auto step = [&](Reg x) {
    const Reg sums = T::madd(x, ones);  // per pixel: b + g, r
    const Reg grey = T::spreadFirst16(T::mulhiU16(T::add32(sums, T::shiftDown32(sums)), third));
    if (g < 128) return T::add16(x, T::srai7(T::mul16(T::sub16(grey, x), factor)));
    const Reg r = T::add16(x, T::srai7(T::mul16(T::sub16(x, grey), factor)));
    const Reg outside = T::and_(colours, T::or_(T::cmpgt16(r, top), T::cmpgt16(zero, r)));
    if (!T::any(outside)) return r;
    const Reg above = T::cmpgt16(x, grey);
    const Reg room = T::or_(T::and_(above, T::sub16(top, x)), T::andnot_(above, x));
    // Lanes with x == grey never leave the range; their divisor is held at 1.
    const Reg distance = T::max16(
        one, T::or_(T::and_(above, T::sub16(x, grey)), T::andnot_(above, T::sub16(grey, x))));
    const Reg limit = divide16<T>(T::mul16(room, half), distance);
    const Reg limited = T::add16(x, T::srai7(T::mul16(T::sub16(x, grey), limit)));
    return T::or_(T::and_(outside, limited), T::andnot_(outside, r));
  };
  const Reg alphaBytes = T::set32(0xFF000000u);
  int i = 0;
  for (; i + T::kPixels <= pixels; i += T::kPixels) {
    const Reg v = T::load(in + 4 * i);
    const Reg lo = step(T::lo8(v)), hi = step(T::hi8(v));
    T::store(out + 4 * i, T::or_(T::andnot_(alphaBytes, T::pack(lo, hi)), T::and_(alphaBytes, v)));
  }
  plainTail(plainFilterRows().saturation, out, in, pixels, i, g);
}

template <class T>
void addRow(uint32_t* sums, const uint8_t* bytes, int count) {
  int i = 0;
  for (; i + T::kLanes <= count; i += T::kLanes)
    T::storeSums(sums + i, T::add32(T::loadSums(sums + i), T::widen(bytes + i)));
  if (i < count) plainFilterRows().addRow(sums + i, bytes + i, count - i);
}

template <class T>
void subtractRow(uint32_t* sums, const uint8_t* bytes, int count) {
  int i = 0;
  for (; i + T::kLanes <= count; i += T::kLanes)
    T::storeSums(sums + i, T::sub32(T::loadSums(sums + i), T::widen(bytes + i)));
  if (i < count) plainFilterRows().subtractRow(sums + i, bytes + i, count - i);
}

template <class T>
typename T::Reg divideLanes(typename T::Reg s, typename T::Reg m) {
  // 32 x 32 -> 64-bit products of the even lanes, then of the odd lanes moved down.
  const typename T::Reg even = T::shiftRight64(T::mulU32(s, m), kDivideShift);
  const typename T::Reg odd = T::shiftRight64(T::mulU32(T::shiftDown32(s), m), kDivideShift);
  return T::or_(even, T::shiftUp32(odd));
}

template <class T>
void divideRow(uint8_t* out, const uint32_t* sums, int count, uint32_t multiplier) {
  const typename T::Reg m = T::set32(multiplier);
  int i = 0;
  for (; i + T::kLanes <= count; i += T::kLanes)
    T::narrowStore(out + i, divideLanes<T>(T::loadSums(sums + i), m));
  if (i < count) plainFilterRows().divideRow(out + i, sums + i, count - i, multiplier);
}

template <class T>
void slideColumns(uint8_t* out, uint32_t* sums, const uint8_t* entering, const uint8_t* leaving,
                  int count, uint32_t multiplier) {
  const typename T::Reg m = T::set32(multiplier);
  int i = 0;
  auto sweep = [&](auto change) {
    for (; i + T::kLanes <= count; i += T::kLanes) {
      const typename T::Reg s = T::loadSums(sums + i);
      T::narrowStore(out + i, divideLanes<T>(s, m));
      T::storeSums(sums + i, change(s));
    }
  };
  // The four cases as separate loops, so none tests for a missing row per register.
  if (entering && leaving)
    sweep([&](typename T::Reg s) {
      return T::sub32(T::add32(s, T::widen(entering + i)), T::widen(leaving + i));
    });
  else if (entering)
    sweep([&](typename T::Reg s) { return T::add32(s, T::widen(entering + i)); });
  else if (leaving)
    sweep([&](typename T::Reg s) { return T::sub32(s, T::widen(leaving + i)); });
  else
    sweep([&](typename T::Reg s) { return s; });
  if (i < count)
    plainFilterRows().slideColumns(out + i, sums + i, entering ? entering + i : nullptr,
                                   leaving ? leaving + i : nullptr, count - i, multiplier);
}

// The row pass. Pixel x's window is max(x - r, 0) ... min(x + r, n - 1). Where an end
// of the row cuts it, the count changes from pixel to pixel: those pixels slide one at
// a time, the four channel sums of one pixel in a 128-bit register.
inline __m128i widenPixel(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}

struct SlidingWindow {
  __m128i sum;
  int right;  // last pixel inside the window

  // Writes pixel x and moves the window on to x + 1.
  void step(uint8_t* out, const uint8_t* in, int x, int pixels, int radius,
            const uint32_t* multipliers) {
    const int left = std::max(x - radius, 0);
    const __m128i m = _mm_set1_epi32(static_cast<int>(multipliers[right - left + 1]));
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sum, m), kDivideShift);
    const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(sum, 32), m), kDivideShift);
    const __m128i q = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    const int32_t v =
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, q), _mm_setzero_si128()));
    std::memcpy(out + 4 * x, &v, 4);
    if (x + radius + 1 < pixels) {
      ++right;
      sum = _mm_add_epi32(sum, widenPixel(in + 4 * right));
    }
    if (x - radius >= 0) sum = _mm_sub_epi32(sum, widenPixel(in + 4 * (x - radius)));
  }
};

// Between the cut ends every window holds 2r + 1 pixels, so one multiplier divides
// them all and the windows of kLanes / 4 neighbouring pixels slide together, each lane
// by kLanes / 4 pixels a step: lane j of S[x ...] gains in[x + j + r + 1 ... x + j + r + k]
// and loses in[x + j - r ... x + j - r + k - 1], which are k widened loads each way.
template <class T>
void boxRow(uint8_t* out, const uint8_t* in, int pixels, int radius, const uint32_t* multipliers) {
  if (pixels <= 0) return;
  constexpr int kStep = T::kLanes / 4;
  SlidingWindow window{_mm_setzero_si128(), std::min(radius, pixels - 1)};
  for (int x = 0; x <= window.right; ++x)
    window.sum = _mm_add_epi32(window.sum, widenPixel(in + 4 * x));
  int x = 0;
  for (; x < pixels && x < radius; ++x) window.step(out, in, x, pixels, radius, multipliers);
  // The vector loop runs while the windows of the next step are whole as well.
  auto nextStepWhole = [&] { return x + 2 * kStep - 1 + radius <= pixels - 1; };
  if (nextStepWhole()) {
    alignas(32) uint32_t lanes[T::kLanes];
    __m128i s = window.sum;
    for (int j = 0; j < kStep; ++j) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4 * j), s);
      s = _mm_sub_epi32(_mm_add_epi32(s, widenPixel(in + 4 * (x + j + radius + 1))),
                        widenPixel(in + 4 * (x + j - radius)));
    }
    typename T::Reg sums = T::loadSums(lanes);
    const typename T::Reg m = T::set32(multipliers[2 * radius + 1]);
    for (; nextStepWhole(); x += kStep) {
      T::narrowStore(out + 4 * x, divideLanes<T>(sums, m));
      // The change is summed apart from the sums, so only one add waits on the last step.
      typename T::Reg change =
          T::sub32(T::widen(in + 4 * (x + radius + 1)), T::widen(in + 4 * (x - radius)));
      for (int k = 1; k < kStep; ++k)
        change = T::add32(change, T::sub32(T::widen(in + 4 * (x + radius + 1 + k)),
                                           T::widen(in + 4 * (x - radius + k))));
      sums = T::add32(sums, change);
    }
    T::storeSums(lanes, sums);
    window = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)), x + radius};
  }
  for (; x < pixels; ++x) window.step(out, in, x, pixels, radius, multipliers);
}

// The weighted blur, a register of bytes at a time: the taps go in pairs, the bytes of
// the two sources interleaved as 16-bit lanes so one multiply-add weighs both. The
// quotient goes through single precision, exact while every sum is below 2^24 (a
// total below 65794, which only the widest radii pass: those rows stay plain).
template <class T>
void weightedSum(uint8_t* out, const uint8_t* const* sources, const int32_t* weights, int taps,
                 int begin, int end, int32_t total) {
  using Reg = typename T::Reg;
  constexpr int kBytes = 4 * T::kPixels;
  int b = begin;
  if (int64_t{255} * total < (int64_t{1} << 24)) {
    const Reg zero = T::set16(0), divisor = T::set32(static_cast<uint32_t>(total));
    for (; b + kBytes <= end; b += kBytes) {
      Reg s0 = zero, s1 = zero, s2 = zero, s3 = zero;
      for (int m = 0; m < taps; m += 2) {
        const bool pair = m + 1 < taps;
        const Reg first = T::load(sources[m] + b);
        const Reg second = pair ? T::load(sources[m + 1] + b) : zero;
        const Reg w = T::set32(static_cast<uint32_t>(weights[m]) |
                               static_cast<uint32_t>(pair ? weights[m + 1] : 0) << 16);
        const Reg firstLow = T::lo8(first), firstHigh = T::hi8(first);
        const Reg secondLow = T::lo8(second), secondHigh = T::hi8(second);
        s0 = T::add32(s0, T::madd(T::unpacklo16(firstLow, secondLow), w));
        s1 = T::add32(s1, T::madd(T::unpackhi16(firstLow, secondLow), w));
        s2 = T::add32(s2, T::madd(T::unpacklo16(firstHigh, secondHigh), w));
        s3 = T::add32(s3, T::madd(T::unpackhi16(firstHigh, secondHigh), w));
      }
      const Reg low =
          T::packs32(T::divideTruncating(s0, divisor), T::divideTruncating(s1, divisor));
      const Reg high =
          T::packs32(T::divideTruncating(s2, divisor), T::divideTruncating(s3, divisor));
      T::store(out + b, T::pack(low, high));
    }
  }
  if (b < end) plainFilterRows().weightedSum(out, sources, weights, taps, b, end, total);
}

template <class T>
void mergeBits(uint8_t* out, const uint8_t* in, int pixels, uint32_t fromOut, uint32_t fromIn) {
  const typename T::Reg keep = T::set32(fromOut), take = T::set32(fromIn);
  int i = 0;
  for (; i + T::kPixels <= pixels; i += T::kPixels)
    T::store(out + 4 * i,
             T::or_(T::and_(T::load(out + 4 * i), keep), T::and_(T::load(in + 4 * i), take)));
  if (i < pixels) plainFilterRows().mergeBits(out + 4 * i, in + 4 * i, pixels - i, fromOut, fromIn);
}

template <class T>
void installFilterRows(FilterRowSet& set) {
  set.brightness = brightness<T>;
  set.tone = tone<T>;
  set.saturation = saturation<T>;
  set.addRow = addRow<T>;
  set.subtractRow = subtractRow<T>;
  set.divideRow = divideRow<T>;
  set.slideColumns = slideColumns<T>;
  set.boxRow = boxRow<T>;
  set.weightedSum = weightedSum<T>;
  set.mergeBits = mergeBits<T>;
}

}  // namespace
}  // namespace vx::effects
