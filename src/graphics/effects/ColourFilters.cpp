/*
 * Applies the colour filters over a box by feeding each row of the box either to a routine of the
 * given FilterRowSet or to a per-pixel lambda. Output row y - y0 pairs with source row y from
 * column x0, so out has the box's size. Brightness, saturation and tone go through the set's row
 * routines, and sepia and invert are per-pixel rules here. Threshold alone changes the surface in
 * place and leaves alpha untouched.
 */
#include "graphics/effects/ColourFilters.h"

#include <algorithm>

namespace vx::effects {

namespace {

// Runs `rowFunction(outRow, inRow, pixels)` over every row of the box.
template <class RowFunction>
void eachRow(const LayerSurface& in, PixelBox box, LayerSurface& out, RowFunction rowFunction) {
  for (int y = box.y0; y <= box.y1; ++y)
    rowFunction(out.row(y - box.y0), in.pixel(box.x0, y), box.width());
}

// A per-pixel rule applied over the box.
template <class PixelRule>
void eachPixel(const LayerSurface& in, PixelBox box, LayerSurface& out, PixelRule rule) {
  eachRow(in, box, out, [&](uint8_t* o, const uint8_t* i, int pixels) {
    for (int x = 0; x < pixels; ++x, o += 4, i += 4) rule(o, i);
  });
}

uint8_t sepiaChannel(int64_t luminance, int64_t offset) {
  // Division truncating toward zero, then clamped.
  return static_cast<uint8_t>(
      std::clamp<int64_t>((luminance + offset) / (int64_t{1} << 20), 0, 255));
}

}  // namespace

void brightness(const LayerSurface& in, PixelBox box, LayerSurface& out, int level,
                const FilterRowSet& rows) {
  eachRow(in, box, out, [&](uint8_t* o, const uint8_t* i, int pixels) {
    // A level of 128 gives delta 0 and leaves colours unchanged; 200 adds 72 to each colour
    // channel before clamping.
    rows.brightness(o, i, pixels, level - 128);
  });
}

void saturation(const LayerSurface& in, PixelBox box, LayerSurface& out, int level,
                const FilterRowSet& rows) {
  eachRow(in, box, out,
          [&](uint8_t* o, const uint8_t* i, int pixels) { rows.saturation(o, i, pixels, level); });
}

void tone(const LayerSurface& in, PixelBox box, LayerSurface& out, uint32_t rgb,
          const FilterRowSet& rows) {
  // The tone amounts are worked out once per call rather than once per row.
  const ToneAmounts amounts = toneAmounts(rgb);
  eachRow(in, box, out,
          [&](uint8_t* o, const uint8_t* i, int pixels) { rows.tone(o, i, pixels, amounts); });
}

void sepia(const LayerSurface& in, PixelBox box, LayerSurface& out) {
  eachPixel(in, box, out, [](uint8_t* o, const uint8_t* i) {
    // The three weights add to 1024, so after the further 1024 the luminance is the grey level
    // times 2^20: white gives 255 << 20. Each channel is then that level plus its own offset in
    // the same scale.
    const int64_t luminance =
        (117 * int64_t{i[0]} + 601 * int64_t{i[1]} + 306 * int64_t{i[2]}) * 1024;
    o[0] = sepiaChannel(luminance, -46347025);
    o[1] = sepiaChannel(luminance, -287585);
    o[2] = sepiaChannel(luminance, 18748416);
    o[3] = i[3];
  });
}

void invert(const LayerSurface& in, PixelBox box, LayerSurface& out) {
  eachPixel(in, box, out, [](uint8_t* o, const uint8_t* i) {
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(255 - i[c]);
    o[3] = i[3];
  });
}

void threshold(LayerSurface& surface, PixelBox box, int level) {
  for (int y = box.y0; y <= box.y1; ++y) {
    uint8_t* p = surface.pixel(box.x0, y);
    for (int x = box.x0; x <= box.x1; ++x, p += 4) {
      // The sum is taken in int, so no byte wraps: level 128 turns a pixel white once B + G + R
      // reaches 384.
      const uint8_t value = p[0] + p[1] + p[2] >= 3 * level ? 255 : 0;
      p[0] = p[1] = p[2] = value;
    }
  }
}

}  // namespace vx::effects
