// One golden picture per family of geometry operations, made from a small test card
// (quadrants of colour with a soft-edged disc): the five resamplings side by side, the
// three rotations at 30 degrees, the blits onto a backdrop, and crop plus canvas.
// VX_UPDATE_GOLDEN=1 rewrites the pictures deliberately.
#include "graphics/effects/CanvasResize.h"
#include "graphics/effects/CropToContent.h"
#include "graphics/effects/EffectsGoldenSupport.h"
#include "graphics/effects/LayerBlits.h"
#include "graphics/effects/Resamplers.h"
#include "graphics/effects/Rotation.h"

namespace vx::effects {
namespace {

using testing::expectGolden;
using testing::paste;
using testing::testCard;

TEST(GeometryGolden, Resamplings) {
  auto card = testCard();
  // The supersampled filter is the only one that takes the worker pool; starting the pool can
  // fail, so the test stops there rather than dereferencing it.
  auto pool = WorkerPool::start(2);
  ASSERT_TRUE(pool);
  // Five columns 40 pixels wide each hold a 37 x 25 result, leaving a 3-pixel gap to the right of
  // each and a 3-row strip below.
  auto sheet = testing::solid(5 * 40, 28, 0);
  // The window is given in hundredths of a pixel: 0 ... 2300 by 0 ... 1500 runs from the first to
  // the last pixel centre of the 24 x 16 card.
  const SourceWindow whole{0, 0, 2300, 1500};
  const ResultSize size{37, 25};
  for (int filter = 0; filter < 5; ++filter) {
    auto out = LayerSurface::allocate(size.width, size.height, "");
    switch (filter) {
      case 0:
        resampleNearest(*card, whole, *out, size);
        break;
      case 1:
        resampleBilinear(*card, whole, *out, size, SimdLevel::Plain);
        break;
      case 2:
        resampleBicubic(*card, whole, *out, size, SimdLevel::Plain);
        break;
      case 3:
        resampleSupersampled(*pool, *card, whole, *out, size, 3700, 2500);
        break;
      case 4:
        // Lanczos-2 takes no window and always resamples the whole card.
        resampleLanczos2(*card, *out, size, SimdLevel::Plain);
        break;
    }
    paste(*sheet, *out, filter * 40, 0);
  }
  expectGolden("geometry_resample.png", *sheet);
}

TEST(GeometryGolden, Rotations) {
  auto card = testCard();
  // Each 24-pixel result is pasted at columns 0, 26 and 52, so neighbours stay 2 pixels apart.
  auto sheet = testing::solid(3 * 26, 16, 0);
  int column = 0;
  for (RotationSampling s : {RotationSampling::NearestChecked, RotationSampling::NearestSpans,
                             RotationSampling::Interpolated}) {
    auto out = LayerSurface::allocate(24, 16, "");
    rotate(*card, *out, 30, s);
    paste(*sheet, *out, column, 0);
    column += 26;
  }
  expectGolden("geometry_rotate.png", *sheet);
}

TEST(GeometryGolden, Blits) {
  BlendTables tables;
  const BlitContext context{tables, SimdLevel::Plain};
  auto card = testCard();
  // Each call makes a fresh opaque 32 x 20 gradient: green rises 8 per column (at most 31 x 8 =
  // 248) and blue 12 per row (at most 19 x 12 = 228), so neither spills into the next byte.
  auto backdrop = [] {
    return testing::surfaceOf(32, 20,
                              [](int x, int y) { return 0xFF000000u | ((x * 8) << 8) | (y * 12); });
  };
  auto sheet = testing::solid(4 * 34, 20, 0);
  // Every blit gets its own backdrop, so no result depends on another.
  auto over = backdrop(), baked = backdrop(), faded = backdrop(), differing = backdrop();
  drawOver(context, *card, 256, *over, 4, 2);
  // The receiver's alpha is scaled by 200 before the card is drawn at layer alpha 160; at x = -4
  // the card is clipped on the left.
  drawOverBaked(context, *card, 160, *baked, 200, -4, 6);
  crossfade(context, *card, *backdrop(), *faded, 6, 3, 90);
  paste(*differing, *card, 2, 2);
  // Comparing against the copy one column to the left clears pixels that equal their left
  // neighbour and keeps those that differ.
  keepByComparison(*card, *differing, 3, 2, false);
  int column = 0;
  for (const LayerSurface* s : {over.get(), baked.get(), faded.get(), differing.get()}) {
    paste(*sheet, *s, column, 0);
    column += 34;
  }
  expectGolden("geometry_blit.png", *sheet);
}

TEST(GeometryGolden, CropAndCanvas) {
  auto card = testCard();
  const CropBox box = contentBox(*card, 0x80, 15);
  auto cropped = LayerSurface::allocate(box.width(), box.height(), "");
  copyBox(*card, box, *cropped);
  const CanvasMargins margins{3, 2, 1, -4};
  auto canvas = LayerSurface::allocate(static_cast<int>(margins.newWidth(24)),
                                       static_cast<int>(margins.newHeight(16)), "");
  placeOnCanvas(*card, margins, *canvas);
  auto sheet = testing::solid(60, 20, 0);
  paste(*sheet, *cropped, 0, 0);
  paste(*sheet, *canvas, 30, 0);
  expectGolden("geometry_crop_canvas.png", *sheet);
}

}  // namespace
}  // namespace vx::effects
