#include "graphics/commands/LayerDrawWalk.h"

#include "graphics/commands/BlitOperations.h"
#include "graphics/commands/FilterOperations.h"
#include "graphics/commands/GeometryOperations.h"
#include "graphics/commands/ImageMoveOperations.h"
#include "graphics/commands/TextDrawOperation.h"
#include "messages/MessageNumbers.h"

namespace vx::graphics {

namespace {

constexpr int64_t kAnyV = -1;

// An operation with its conditions.
constexpr WalkRow row(int selector, DrawOperation run, int64_t vMaximum = kAnyV,
                      int refusesRectangle = 0, int needsSecondLayer = 0,
                      bool checksTargetSize = false) {
  return {selector, run, false, vMaximum, refusesRectangle, needsSecondLayer, checksTargetSize};
}

constexpr WalkRow resample(int selector, DrawOperation run) {
  return row(selector, run, kAnyV, 0, 0, true);
}
constexpr WalkRow blit(int selector, DrawOperation run) {
  return row(selector, run, kAnyV, 0, msg::kBlitWithoutSecond);
}

// Precedence order, top first.
constexpr WalkRow kWalk[] = {
    resample(24, resampleNearestOperation),       // resample, nearest
    resample(25, resampleBilinearOperation),      // resample, bilinear
    resample(26, resampleBicubicOperation),       // resample, bicubic
    resample(27, resampleSupersampledOperation),  // resample, supersampled bilinear on the workers
    resample(28, resampleLanczosOperation),       // resample, Lanczos-2
    row(29, rotateOperation, kAnyV, msg::kRotateWithRectangle),  // rotate by V degrees
    row(30, rotatePreciseOperation, kAnyV,
        msg::kRotateWithRectangle),                              // rotate, third implementation
    row(31, saturationOperation, 256),                           // saturation
    row(32, toneOperation, 0xFFFFFF),                            // tone
    row(33, sepiaOperation, 0xFFFFFF),                           // sepia
    row(42, brightnessOperation, 256),                           // brightness
    row(43, thresholdOperation, 256),                            // threshold
    row(44, flipOperation, 1),                                   // vertical flip
    row(45, mirrorOperation, 1),                                 // horizontal mirror
    row(46, mosaicOperation, 256, msg::kMosaicWithRectangle),    // mosaic
    row(47, weightedBlurOperation, 256),                         // weighted blur
    row(48, horizontalBlurOperation, 256),                       // horizontal box blur
    row(49, verticalBlurOperation, 256),                         // vertical box blur
    row(50, boxBlurOperation, 256),                              // box blur
    row(51, shadowOperation, 256),                               // soft shadow
    row(52, boxShadowOperation, 256),                            // soft shadow, box
    row(53, shuffleOperation, 256, msg::kShuffleWithRectangle),  // pixel shuffle
    row(54, horizontalWaveOperation),                            // horizontal wave
    row(55, verticalWaveOperation),                              // vertical wave
    row(56, doubleWaveOperation),                                // double wave
    row(62, swirlOperation),                                     // swirl
    row(57, invertOperation, 1),                                 // invert
    row(58, fillOpaqueOperation),                                // fill with an opaque colour
    row(59, setAlphaOperation),                                  // set alpha
    row(60, fillOperation),                                      // fill with a colour and alpha
    row(61, alphaRampOperation),                                 // horizontal alpha ramp
    {63, selectTextSlot, true, kAnyV, 0, 0, false},
    {64, drawText, true, kAnyV, 0, 0, false},
    blit(34, drawOverOperation),       // draw the target over the second layer
    blit(35, drawOverBakedOperation),  // the same with its opacity baked in
    blit(36, crossfadeOperation),      // crossfade into the third layer
    blit(37, blitNothingOperation),    // nothing
    blit(38, keepDifferentOperation),  // keep the pixels that differ
    blit(39, keepEqualOperation),      // keep the pixels that are equal
    row(40, cropOperation, 15),        // crop above an alpha threshold
    row(41, canvasOperation),          // resize the canvas by margins
    row(65, moveWithPropertiesOperation, kAnyV, 0,
        msg::kMoveWithoutSecond),  // move image and display properties
    row(66, moveImageOperation, kAnyV, 0, msg::kMoveWithoutSecond),  // move the image
    row(67, swapImagesOperation, kAnyV, msg::kSwapWithRectangle,
        msg::kSwapWithoutSecond),  // swap images
    row(68, swapKeepingPropertiesOperation, kAnyV, msg::kSwapWithRectangle,
        msg::kSwapWithoutSecond),  // swap, names keep properties
    row(69, gpuOperation),         // GPU: rebuild the second layer's textures
    row(70, gpuOperation),         // GPU: render and capture into the second layer
};
static_assert(std::size(kWalk) == 47, "selectors 24 ... 70 each have one row");

// Every selector has exactly one row, and every row its operation.
constexpr bool everySelectorOnce() {
  for (int s = 24; s <= 70; ++s) {
    int seen = 0;
    for (const WalkRow& r : kWalk) seen += r.selector == s && r.run != nullptr;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(everySelectorOnce());

}  // namespace

std::span<const WalkRow> layerDrawWalk() {
  return kWalk;
}

bool takesRectangleUnclamped(int selector) {
  return (selector >= 24 && selector <= 28) || (selector >= 34 && selector <= 39) || selector == 41;
}

}  // namespace vx::graphics
