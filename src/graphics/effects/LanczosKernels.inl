// The Lanczos-2 vector row routines, written once over a register traits struct `T`
// (LanczosRows_sse2.cpp, LanczosRows_avx2.cpp). Included by those files only, after
// their target switch, so everything here is compiled for their level.
//
// Products: pmaddwd multiplies signed 16-bit words, and a weight can pass 32767, so
// each weight is split into its high part (w >> 8) and low byte (w & 255); the two
// sums of products are kept apart and joined as 256 * high + low before rounding,
// which is exactly the sum of w x value.
//
// T provides, besides the shared lanes: kRowPixels (result pixels per step of the row
// pass: 4 per 128-bit half), kBytes (bytes per register), loadHalves (16 bytes from
// each of two addresses; the 128-bit set uses the first only), loadQuadBoth (16
// bytes into every half), the byte interleaves, splat32<imm>, the 32-bit shifts and
// cmpeq8.

namespace vx::effects {
// Internal linkage: each including file gets its own copies, compiled for its level.
namespace {

// 256 * high + low, rounded and shifted down to the channel value (still 32-bit).
template <class T>
typename T::Reg roundedChannels(typename T::Reg high, typename T::Reg low) {
  const typename T::Reg sum = T::add32(T::template shiftLeft32<8>(high), low);
  return T::template shiftRightArithmetic32<16>(T::add32(sum, T::set32(32768)));
}

// Four registers of 32-bit channel values to bytes held in 0 ... 255, in order; an
// alpha above 252 becomes 255.
template <class T>
typename T::Reg packChannels(typename T::Reg a, typename T::Reg b, typename T::Reg c,
                             typename T::Reg d) {
  using Reg = typename T::Reg;
  const Reg bytes = T::pack(T::packs32(a, b), T::packs32(c, d));
  const Reg nearlyOpaque = T::cmpeq8(T::maxU8(bytes, T::set32(0xFDFDFDFDu)), bytes);  // byte >= 253
  return T::or_(bytes, T::and_(nearlyOpaque, T::set32(0xFF000000u)));
}

// Row pass. Every 4 taps of a window are 16 bytes of the padded row; widened to words
// they give pixels 0 and 1 (lo8) and 2 and 3 (hi8), interleaved to channel pairs of
// pixels 0 and 2 and of 1 and 3, which the split weights multiply in those pairs.
// One step makes kRowPixels results: four groups, a group holding one result per
// 128-bit half (results g and g + 4 of the step), so the packing keeps their order.
template <class T>
void filterRow(uint8_t* out, const uint8_t* origin, const LanczosTaps& axis, int begin, int end) {
  using Reg = typename T::Reg;
  const int quads = axis.taps / 4;
  const size_t stride = static_cast<size_t>(axis.taps);
  int i = begin;
  for (; i + T::kRowPixels <= end; i += T::kRowPixels) {
    Reg channels[4];
    for (int g = 0; g < 4; ++g) {
      // The second half's result is 4 further on (the 128-bit set has no second half).
      const auto a = static_cast<size_t>(i + g), b = a + static_cast<size_t>(T::kRowPixels - 4);
      const uint8_t* pixelsA = origin + 4 * static_cast<ptrdiff_t>(axis.first[a]);
      const uint8_t* pixelsB = origin + 4 * static_cast<ptrdiff_t>(axis.first[b]);
      const uint32_t* splitA = axis.split.data() + a * stride;
      const uint32_t* splitB = axis.split.data() + b * stride;
      Reg high = T::zero(), low = T::zero();
      for (int q = 0; q < quads; ++q) {
        const Reg pixels = T::loadHalves(pixelsA + 16 * q, pixelsB + 16 * q);
        const Reg w = T::loadHalves(splitA + 4 * q, splitB + 4 * q);
        const Reg first = T::lo8(pixels), second = T::hi8(pixels);
        const Reg taps02 = T::unpacklo16(first, second), taps13 = T::unpackhi16(first, second);
        high = T::add32(high, T::add32(T::madd(taps02, T::template splat32<0x00>(w)),
                                       T::madd(taps13, T::template splat32<0x55>(w))));
        low = T::add32(low, T::add32(T::madd(taps02, T::template splat32<0xAA>(w)),
                                     T::madd(taps13, T::template splat32<0xFF>(w))));
      }
      channels[g] = roundedChannels<T>(high, low);
    }
    T::store(out + 4 * i, packChannels<T>(channels[0], channels[1], channels[2], channels[3]));
  }
  if (i < end) plainLanczosRows().filterRow(out, origin, axis, i, end);
}

// Column pass. Two rows' bytes interleaved and widened give word pairs (byte of row
// a, byte of row b) for bytes 0-3, 4-7, 8-11 and 12-15 of each 128-bit half; the
// rows of a window's 4 taps go in pairs 0 and 2, 1 and 3, as the split weights.
template <class T>
struct ColumnSums {
  using Reg = typename T::Reg;
  Reg high[4], low[4];

  void addPair(Reg a, Reg b, Reg weightHigh, Reg weightLow) {
    const Reg first = T::interleaveLo8(a, b), second = T::interleaveHi8(a, b);
    const Reg words[4] = {T::lo8(first), T::hi8(first), T::lo8(second), T::hi8(second)};
    for (int k = 0; k < 4; ++k) {
      high[k] = T::add32(high[k], T::madd(words[k], weightHigh));
      low[k] = T::add32(low[k], T::madd(words[k], weightLow));
    }
  }
};

template <class T>
void sumRows(uint8_t* out, const uint8_t* const* rows, const LanczosTaps& axis, int index,
             int begin, int end) {
  using Reg = typename T::Reg;
  const int quads = axis.taps / 4;
  const uint32_t* split =
      axis.split.data() + static_cast<size_t>(index) * static_cast<size_t>(axis.taps);
  int b = begin;
  for (; b + T::kBytes <= end; b += T::kBytes) {
    ColumnSums<T> sums;
    for (int k = 0; k < 4; ++k) sums.high[k] = sums.low[k] = T::zero();
    for (int q = 0; q < quads; ++q) {
      const Reg w = T::loadQuadBoth(split + 4 * q);
      const uint8_t* const* r = rows + 4 * q;
      sums.addPair(T::load(r[0] + b), T::load(r[2] + b), T::template splat32<0x00>(w),
                   T::template splat32<0xAA>(w));
      sums.addPair(T::load(r[1] + b), T::load(r[3] + b), T::template splat32<0x55>(w),
                   T::template splat32<0xFF>(w));
    }
    Reg channels[4];
    for (int k = 0; k < 4; ++k) channels[k] = roundedChannels<T>(sums.high[k], sums.low[k]);
    T::store(out + b, packChannels<T>(channels[0], channels[1], channels[2], channels[3]));
  }
  if (b < end) plainLanczosRows().sumRows(out, rows, axis, index, b, end);
}

template <class T>
void installLanczosRows(LanczosRowSet& set) {
  set.filterRow = filterRow<T>;
  set.sumRows = sumRows<T>;
}

}  // namespace
}  // namespace vx::effects
