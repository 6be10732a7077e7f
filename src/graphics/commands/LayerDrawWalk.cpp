#include "graphics/commands/LayerDrawWalk.h"

#include "messages/MessageNumbers.h"
#include "graphics/commands/FilterOperations.h"
#include "graphics/commands/TextDrawOperation.h"

namespace vx::graphics {

namespace {

constexpr int64_t kAnyV = -1;

// A row whose operation is not built yet: its conditions are checked all the same.
constexpr WalkRow pending(int selector, int64_t vMaximum = kAnyV, int refusesRectangle = 0,
                          int needsSecondLayer = 0, bool checksTargetSize = false) {
  return {selector, nullptr, false, vMaximum, refusesRectangle, needsSecondLayer, checksTargetSize};
}

// A pixel filter, fill or ramp: V's range and the rectangle it may refuse.
constexpr WalkRow filter(int selector, DrawOperation run, int64_t vMaximum = kAnyV, int refusesRectangle = 0) {
  return {selector, run, false, vMaximum, refusesRectangle, 0, false};
}

constexpr WalkRow resample(int selector) { return pending(selector, kAnyV, 0, 0, true); }

// Precedence order, top first.
constexpr WalkRow kWalk[] = {
    resample(24),  // resample, nearest
    resample(25),  // resample, bilinear
    resample(26),  // resample, bicubic
    resample(27),  // resample, supersampled bilinear on the workers
    resample(28),  // resample, Lanczos-2
    pending(29, kAnyV, msg::kRotateWithRectangle),  // rotate by V degrees
    pending(30, kAnyV, msg::kRotateWithRectangle),  // rotate, third implementation
    filter(31, saturationOperation, 256),  // saturation
    filter(32, toneOperation, 0xFFFFFF),  // tone
    filter(33, sepiaOperation, 0xFFFFFF),  // sepia
    filter(42, brightnessOperation, 256),  // brightness
    filter(43, thresholdOperation, 256),  // threshold
    filter(44, flipOperation, 1),  // vertical flip
    filter(45, mirrorOperation, 1),  // horizontal mirror
    filter(46, mosaicOperation, 256, msg::kMosaicWithRectangle),  // mosaic
    filter(47, weightedBlurOperation, 256),  // weighted blur
    filter(48, horizontalBlurOperation, 256),  // horizontal box blur
    filter(49, verticalBlurOperation, 256),  // vertical box blur
    filter(50, boxBlurOperation, 256),  // box blur
    filter(51, shadowOperation, 256),  // soft shadow
    filter(52, boxShadowOperation, 256),  // soft shadow, box
    filter(53, shuffleOperation, 256, msg::kShuffleWithRectangle),  // pixel shuffle
    filter(54, horizontalWaveOperation),  // horizontal wave
    filter(55, verticalWaveOperation),  // vertical wave
    filter(56, doubleWaveOperation),  // double wave
    filter(62, swirlOperation),  // swirl
    filter(57, invertOperation, 1),  // invert
    filter(58, fillOpaqueOperation),  // fill with an opaque colour
    filter(59, setAlphaOperation),  // set alpha
    filter(60, fillOperation),  // fill with a colour and alpha
    filter(61, alphaRampOperation),  // horizontal alpha ramp
    {63, selectTextSlot, true, kAnyV, 0, 0, false},
    {64, drawText, true, kAnyV, 0, 0, false},
    pending(34, kAnyV, 0, msg::kBlitWithoutSecond),  // draw the target over the second layer
    pending(35, kAnyV, 0, msg::kBlitWithoutSecond),  // the same with its opacity baked in
    pending(36, kAnyV, 0, msg::kBlitWithoutSecond),  // crossfade into the third layer
    pending(37, kAnyV, 0, msg::kBlitWithoutSecond),  // nothing
    pending(38, kAnyV, 0, msg::kBlitWithoutSecond),  // keep the pixels that differ
    pending(39, kAnyV, 0, msg::kBlitWithoutSecond),  // keep the pixels that are equal
    pending(40, 15),        // crop above an alpha threshold
    pending(41),            // resize the canvas by margins
    pending(65, kAnyV, 0, msg::kMoveWithoutSecond),  // move image and display properties
    pending(66, kAnyV, 0, msg::kMoveWithoutSecond),  // move the image
    pending(67, kAnyV, msg::kSwapWithRectangle, msg::kSwapWithoutSecond),  // swap images
    pending(68, kAnyV, msg::kSwapWithRectangle, msg::kSwapWithoutSecond),  // swap, names keep properties
    pending(69),            // GPU: rebuild the second layer's textures
    pending(70),            // GPU: render and capture into the second layer
};
static_assert(std::size(kWalk) == 47, "selectors 24 ... 70 each have one row");

constexpr bool everySelectorOnce() {
  for (int s = 24; s <= 70; ++s) {
    int seen = 0;
    for (const WalkRow& row : kWalk) seen += row.selector == s;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(everySelectorOnce());

}  // namespace

std::span<const WalkRow> layerDrawWalk() { return kWalk; }

bool takesRectangleUnclamped(int selector) {
  return (selector >= 24 && selector <= 28) || (selector >= 34 && selector <= 39) || selector == 41;
}

}  // namespace vx::graphics
