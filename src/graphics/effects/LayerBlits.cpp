/*
 * Each blit clips the placed source against the receiver with blitOverlap and touches only that
 * rectangle, row by row. drawOver sends full-alpha rows to the level's vector routine and blends
 * the rest per pixel, drawOverBaked scales the receiver's alpha by its layer alpha per pixel,
 * crossfade hands rows to the level's routine, and keepByComparison works on whole 32-bit pixels.
 */
#include "graphics/effects/LayerBlits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/SaturatingArithmetic.h"
#include "graphics/effects/BlitRows.h"

namespace vx::effects {

// Example: a 10 x 5 source at (-3, 6) on an 8 x 8 receiver gives left 0, top 6, right 7, bottom 8,
// so source (3, 0), receiver (0, 6), size 7 x 2.
BlitOverlap blitOverlap(int sourceWidth, int sourceHeight, int receiverWidth, int receiverHeight,
                        int64_t x, int64_t y) {
  BlitOverlap o;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  // The position is a script's number: its far edge stops at the end of the range.
  const int64_t right = std::min<int64_t>(saturatingAdd(x, sourceWidth), receiverWidth);
  const int64_t bottom = std::min<int64_t>(saturatingAdd(y, sourceHeight), receiverHeight);
  // A miss returns the default box, all zero, which empty() reports.
  if (right <= left || bottom <= top) return o;
  o.receiverX = static_cast<int>(left);
  o.receiverY = static_cast<int>(top);
  o.sourceX = static_cast<int>(left - x);
  o.sourceY = static_cast<int>(top - y);
  o.width = static_cast<int>(right - left);
  o.height = static_cast<int>(bottom - top);
  return o;
}

void drawOver(const BlitContext& context, const LayerSurface& source, int sourceAlpha,
              LayerSurface& receiver, int64_t x, int64_t y) {
  if (sourceAlpha <= 0) return;
  const BlitOverlap o =
      blitOverlap(source.width(), source.height(), receiver.width(), receiver.height(), x, y);
  if (o.empty()) return;
  const BlitRowSet& rows = blitRows(context.level);
  const BlendTables& tables = context.tables;
  // Alphas above 256 count as 256, and only exactly 256 takes the vector row routine.
  const int g = std::min(sourceAlpha, 256);
  for (int r = 0; r < o.height; ++r) {
    uint8_t* d = receiver.pixel(o.receiverX, o.receiverY + r);
    const uint8_t* s = source.pixel(o.sourceX, o.sourceY + r);
    if (g == 256) {
      rows.drawOver(d, s, o.width, tables);
      continue;
    }
    for (int i = 0; i < o.width; ++i, d += 4, s += 4) {
      const int sa = s[3], da = d[3];
      // The new alpha is da plus (sa - product(da, sa)) scaled by g / 256, kept to its low byte.
      const int out = (da + (((sa - tables.product(da, sa)) * g) >> 8)) & 0xFF;
      if (out != 0) {
        // q carries the factor g, so the colour step shifts by 16 where drawOverBaked's full-alpha
        // step shifts by 8.
        const int64_t q = int64_t{tables.quotient(out, sa)} * g;
        // A faint result over a transparent pixel can weigh the source more than
        // fully; the colour is held in range instead of wrapping around.
        for (int c = 0; c < 3; ++c)
          d[c] =
              static_cast<uint8_t>(std::clamp<int64_t>(d[c] + (((s[c] - d[c]) * q) >> 16), 0, 255));
      }
      d[3] = static_cast<uint8_t>(out);
    }
  }
}

void drawOverBaked(const BlitContext& context, const LayerSurface& source, int sourceAlpha,
                   LayerSurface& receiver, int receiverAlpha, int64_t x, int64_t y) {
  const BlitOverlap o =
      blitOverlap(source.width(), source.height(), receiver.width(), receiver.height(), x, y);
  if (o.empty()) return;
  const BlendTables& tables = context.tables;
  // Both alphas are clamped to 0 ... 256; unlike drawOver, a source alpha of 0 still runs the
  // loop.
  const int G = std::clamp(receiverAlpha, 0, 256);
  const int g = std::clamp(sourceAlpha, 0, 256);
  for (int r = 0; r < o.height; ++r) {
    uint8_t* d = receiver.pixel(o.receiverX, o.receiverY + r);
    const uint8_t* s = source.pixel(o.sourceX, o.sourceY + r);
    for (int i = 0; i < o.width; ++i, d += 4, s += 4) {
      const int sa = s[3];
      // The receiver's alpha is baked first: G 128 with alpha 200 gives 100, and G 256 keeps 255.
      const int da = (G * d[3]) >> 8;
      int out;
      if (g == 256) {
        out = (da + sa - tables.product(da, sa)) & 0xFF;
        if (out != 0) {
          const int q = tables.quotient(out, sa);
          for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>(d[c] + (((s[c] - d[c]) * q) >> 8));
        }
      } else {
        // With g 0 the new alpha is just da and the colour step is 0, so only the baking remains;
        // dividing by out + 1 never divides by zero.
        out = (da + ((g * (sa - ((da * (sa + 1)) >> 8))) >> 8)) & 0xFF;
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>(d[c] + ((((s[c] - d[c]) * g) >> 8) * sa) / (out + 1));
      }
      d[3] = static_cast<uint8_t>(out);
    }
  }
}

// Example: V -5 or -1 gives 0, V 0 gives 1, V 255 or more gives 256.
int crossfadeWeight(int64_t value) {
  return value < 256 ? static_cast<int>(std::max<int64_t>(value + 1, 0)) : 256;
}

void crossfade(const BlitContext& context, const LayerSurface& first, const LayerSurface& second,
               LayerSurface& out, int64_t x, int64_t y, int64_t value) {
  // The part of `first` that `second` also covers at the same coordinates, then
  // where that lands in `out`.
  const int width = std::min(first.width(), second.width());
  const int height = std::min(first.height(), second.height());
  const BlitOverlap o = blitOverlap(width, height, out.width(), out.height(), x, y);
  if (o.empty()) return;
  const BlitRowSet& rows = blitRows(context.level);
  const int v = crossfadeWeight(value);
  const size_t bytes = static_cast<size_t>(o.width) * 4;
  // Writing into one of the inputs at another place would read pixels already
  // written; that input's rows are taken from a copy then.
  std::vector<uint8_t> copyT(&out == &first ? bytes : 0), copyU(&out == &second ? bytes : 0);
  for (int r = 0; r < o.height; ++r) {
    const uint8_t* t = first.pixel(o.sourceX, o.sourceY + r);
    const uint8_t* u = second.pixel(o.sourceX, o.sourceY + r);
    if (!copyT.empty()) t = static_cast<const uint8_t*>(std::memcpy(copyT.data(), t, bytes));
    if (!copyU.empty()) u = static_cast<const uint8_t*>(std::memcpy(copyU.data(), u, bytes));
    rows.crossfade(out.pixel(o.receiverX, o.receiverY + r), t, u, static_cast<int>(bytes), v);
  }
}

// No empty check is needed: a missed overlap has height 0 and the loop never runs.
void keepByComparison(const LayerSurface& source, LayerSurface& receiver, int64_t x, int64_t y,
                      bool keepEqual) {
  const BlitOverlap o =
      blitOverlap(source.width(), source.height(), receiver.width(), receiver.height(), x, y);
  for (int r = 0; r < o.height; ++r) {
    auto* d = reinterpret_cast<uint32_t*>(receiver.pixel(o.receiverX, o.receiverY + r));
    const uint8_t* s = source.pixel(o.sourceX, o.sourceY + r);
    for (int i = 0; i < o.width; ++i) {
      uint32_t sv;
      // The whole pixel, alpha included, is compared as one 32-bit word, the source bytes being
      // read with memcpy.
      std::memcpy(&sv, s + static_cast<size_t>(i) * 4, 4);
      const bool equal = d[i] == sv;
      d[i] = keepEqual ? (equal ? sv : 0) : (equal ? 0 : sv);
    }
  }
}

}  // namespace vx::effects
