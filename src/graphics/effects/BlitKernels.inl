// The vector blit kernels, written once over a register type V (see BlitRows_sse2.cpp
// and BlitRows_avx2.cpp). Included only by those files, inside their target switch.
//
// V provides: kBytes, load, store, zero, lo8/hi8 (bytes to 16-bit lanes), pack
// (16-bit lanes back to bytes with unsigned saturation), sub16, mul16, add16, sra8
// (arithmetic shift right by 8), srl1of8 (each byte halved), add8, set16, and
// alphaAll(r, value) (every pixel's alpha byte equals value).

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
      const auto lo = V::add16(V::lo8(a), V::sra8(V::mul16(V::sub16(V::lo8(b), V::lo8(a)), weight)));
      const auto hi = V::add16(V::hi8(a), V::sra8(V::mul16(V::sub16(V::hi8(b), V::hi8(a)), weight)));
      V::store(out + i, V::pack(lo, hi));
    }
  }
  crossfadeRowPlain(out + i, t + i, u + i, bytes - i, v);
}

template <class V>
void drawOver(uint8_t* destination, const uint8_t* source, int pixels, const BlendTables& tables) {
  constexpr int kPixels = V::kBytes / 4;
  int i = 0;
  for (; i + kPixels <= pixels; i += kPixels) {
    uint8_t* d = destination + static_cast<size_t>(i) * 4;
    const uint8_t* s = source + static_cast<size_t>(i) * 4;
    const auto pixelsIn = V::load(s);
    // Opaque source pixels arrive as they are; transparent ones change nothing.
    if (V::alphaAll(pixelsIn, 0xFF)) {
      V::store(d, pixelsIn);
    } else if (!V::alphaAll(pixelsIn, 0)) {
      for (int k = 0; k < kPixels; ++k)
        if (s[k * 4 + 3] != 0) drawOverPixel(d + k * 4, s + k * 4, tables);
    }
  }
  drawOverRowPlain(destination + static_cast<size_t>(i) * 4, source + static_cast<size_t>(i) * 4, pixels - i, tables);
}

template <class V>
void install(BlitRowSet& set) {
  set.crossfade = crossfade<V>;
  set.drawOver = drawOver<V>;
}

}  // namespace blit_kernels
