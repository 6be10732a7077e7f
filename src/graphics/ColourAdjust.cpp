#include "graphics/ColourAdjust.h"

#include <algorithm>

namespace vx {

namespace {
int floorDiv(int64_t a, int64_t b) {
  return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}
}  // namespace

std::array<uint8_t, 256> toneTable(int v) {
  // The full value 0xFF lightens by 128/128 so that it reaches white exactly, as 0x00
  // reaches black; below it the lightening is v - 128.
  const int lighten = v >= 255 ? 128 : std::max(0, v - 128);
  const int darken = std::max(0, 128 - v);
  std::array<uint8_t, 256> table{};
  for (int x = 0; x < 256; ++x)
    table[x] =
        static_cast<uint8_t>(std::clamp(x + lighten * (255 - x) / 128 - darken * x / 128, 0, 255));
  return table;
}

void saturatePixel(uint8_t* bgr, int g) {
  const int grey = (bgr[0] + bgr[1] + bgr[2]) / 3;
  for (int c = 0; c < 3; ++c) {
    const int x = bgr[c];
    int r;
    if (g < 128) {
      r = x + floorDiv(static_cast<int64_t>(grey - x) * (128 - g), 128);
    } else {
      int k = g - 128;
      r = x + floorDiv(static_cast<int64_t>(x - grey) * k, 128);
      // Only a channel that would leave 0 ... 255 has its k lowered to the limit; the
      // limit can be below a k that the floor still keeps inside.
      if (r > 255 || r < 0) {
        k = x > grey ? (255 - x) * 128 / (x - grey) : x * 128 / (grey - x);
        r = x + floorDiv(static_cast<int64_t>(x - grey) * k, 128);
      }
    }
    bgr[c] = static_cast<uint8_t>(std::clamp(r, 0, 255));
  }
}

namespace {

// The stamp of a copy made between frames, which no frame counter value matches.
constexpr int64_t kStampOutsideFrames = -1;

// Makes the adjusted copy from the source as it is now, reusing the last copy's
// surface while the size still fits, through the processor's row routines.
bool rebuildAdjustedCopy(Layer& layer, const effects::FilterRowSet& rows, Failure* failure) {
  const LayerSurface& source = *layer.source;
  if (!layer.adjusted || layer.adjusted->width() != source.width() ||
      layer.adjusted->height() != source.height()) {
    auto copy = LayerSurface::allocate(source.width(), source.height(), "", failure);
    if (!copy) return false;
    layer.adjusted = std::move(copy);
  }
  const bool toned = layer.tone != Layer::kNeutralTone;
  const effects::ToneAmounts amounts = effects::toneAmounts(layer.tone);
  for (int y = 0; y < source.height(); ++y) {
    uint8_t* out = layer.adjusted->row(y);
    if (toned) rows.tone(out, source.row(y), source.width(), amounts);
    if (layer.saturation != Layer::kNeutralSaturation)
      rows.saturation(out, toned ? out : source.row(y), source.width(), layer.saturation);
  }
  return true;
}

}  // namespace

bool updateAdjustedCopy(Layer& layer, int64_t frameCounter, const effects::FilterRowSet& rows,
                        Failure* failure) {
  if (!layer.toneOrSaturationActive() || !layer.source) {
    layer.adjusted.reset();
    return true;
  }
  if (layer.adjusted && layer.transformStamp == frameCounter) return true;
  if (!rebuildAdjustedCopy(layer, rows, failure)) return false;
  layer.transformStamp = frameCounter;
  return true;
}

Result<const LayerSurface*> currentDisplayPixels(Layer& layer, const effects::FilterRowSet& rows) {
  if (!layer.toneOrSaturationActive() || !layer.source) {
    layer.adjusted.reset();
    return layer.source.get();
  }
  Failure failure;
  if (!rebuildAdjustedCopy(layer, rows, &failure)) return failure;
  // Made between frames: the next frame makes its own, as anything may change the
  // tone or the pixels before it is drawn.
  layer.transformStamp = kStampOutsideFrames;
  return static_cast<const LayerSurface*>(layer.adjusted.get());
}

MaskTable buildMaskTable(int alpha, int progress, int softness) {
  MaskTable table{};
  for (int m = 0; m < 256; ++m) {
    int64_t t;
    if (softness == 256) {
      t = m < 256 - progress ? 0 : 256;
    } else {
      const int64_t ramp = int64_t{progress} * (softness / 2) + progress - int64_t{128} * softness +
                           floorDiv(int64_t{m} * softness, 2);
      t = std::min<int64_t>(255, ramp) + 1;  // no lower bound: the draw skips w <= 1
    }
    table[m] = static_cast<int32_t>((t * alpha) >> 8);
  }
  return table;
}

}  // namespace vx
