#include "graphics/commands/LayerDrawWalk.h"

#include "messages/MessageNumbers.h"
#include "graphics/commands/BlitOperations.h"
#include "graphics/commands/GeometryOperations.h"
#include "graphics/commands/ImageMoveOperations.h"
#include "graphics/commands/TextDrawOperation.h"

namespace vx::graphics {

namespace {

constexpr int64_t kAnyV = -1;

// A row whose operation is not built yet: its conditions are checked all the same.
constexpr WalkRow pending(int selector, int64_t vMaximum = kAnyV, int refusesRectangle = 0,
                          int needsSecondLayer = 0, bool checksTargetSize = false) {
  return {selector, nullptr, false, vMaximum, refusesRectangle, needsSecondLayer, checksTargetSize};
}

// A built operation with its conditions.
constexpr WalkRow built(int selector, DrawOperation run, int64_t vMaximum = kAnyV, int refusesRectangle = 0,
                      int needsSecondLayer = 0, bool checksTargetSize = false) {
  return {selector, run, false, vMaximum, refusesRectangle, needsSecondLayer, checksTargetSize};
}

constexpr WalkRow resample(int selector, DrawOperation run) { return built(selector, run, kAnyV, 0, 0, true); }
constexpr WalkRow blit(int selector, DrawOperation run) { return built(selector, run, kAnyV, 0, msg::kBlitWithoutSecond); }

// Precedence order, top first.
constexpr WalkRow kWalk[] = {
    resample(24, resampleNearestOperation),  // resample, nearest
    resample(25, resampleBilinearOperation),  // resample, bilinear
    resample(26, resampleBicubicOperation),  // resample, bicubic
    resample(27, resampleSupersampledOperation),  // resample, supersampled bilinear on the workers
    resample(28, resampleLanczosOperation),  // resample, Lanczos-2
    built(29, rotateOperation, kAnyV, msg::kRotateWithRectangle),  // rotate by V degrees
    built(30, rotatePreciseOperation, kAnyV, msg::kRotateWithRectangle),  // rotate, third implementation
    pending(31, 256),       // saturation
    pending(32, 0xFFFFFF),  // tone
    pending(33, 0xFFFFFF),  // sepia
    pending(42, 256),       // brightness
    pending(43, 256),       // threshold
    pending(44, 1),         // vertical flip
    pending(45, 1),         // horizontal mirror
    pending(46, 256, msg::kMosaicWithRectangle),   // mosaic
    pending(47, 256),       // weighted blur
    pending(48, 256),       // horizontal box blur
    pending(49, 256),       // vertical box blur
    pending(50, 256),       // box blur
    pending(51, 256),       // soft shadow
    pending(52, 256),       // soft shadow, box
    pending(53, 256, msg::kShuffleWithRectangle),  // pixel shuffle
    pending(54),            // horizontal wave
    pending(55),            // vertical wave
    pending(56),            // double wave
    pending(62),            // swirl
    pending(57, 1),         // invert
    pending(58),            // fill with an opaque colour
    pending(59),            // set alpha
    pending(60),            // fill with a colour and alpha
    pending(61),            // horizontal alpha ramp
    {63, selectTextSlot, true, kAnyV, 0, 0, false},
    {64, drawText, true, kAnyV, 0, 0, false},
    blit(34, drawOverOperation),  // draw the target over the second layer
    blit(35, drawOverBakedOperation),  // the same with its opacity baked in
    blit(36, crossfadeOperation),  // crossfade into the third layer
    blit(37, blitNothingOperation),  // nothing
    blit(38, keepDifferentOperation),  // keep the pixels that differ
    blit(39, keepEqualOperation),  // keep the pixels that are equal
    built(40, cropOperation, 15),  // crop above an alpha threshold
    built(41, canvasOperation),  // resize the canvas by margins
    built(65, moveWithPropertiesOperation, kAnyV, 0, msg::kMoveWithoutSecond),  // move image and display properties
    built(66, moveImageOperation, kAnyV, 0, msg::kMoveWithoutSecond),  // move the image
    built(67, swapImagesOperation, kAnyV, msg::kSwapWithRectangle, msg::kSwapWithoutSecond),  // swap images
    built(68, swapKeepingPropertiesOperation, kAnyV, msg::kSwapWithRectangle, msg::kSwapWithoutSecond),  // swap, names keep properties
    built(69, gpuOperation),  // GPU: rebuild the second layer's textures
    built(70, gpuOperation),  // GPU: render and capture into the second layer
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
