// Cropping to the content and placing on a new canvas, called directly.
#include <array>

#include "graphics/effects/CanvasResize.h"
#include "graphics/effects/CropToContent.h"
#include "graphics/effects/EffectsTestSupport.h"

namespace vx::effects {
namespace {

using testing::surfaceOf;

TEST(CropToContent, SideBitsChooseWhichSidesMoveIn) {
  // 8 x 6, content (alpha 0x90) in columns 2 ... 4 and rows 1 ... 3, a faint pixel
  // (alpha 0x10) at (7, 5).
  auto s = surfaceOf(8, 6, [](int x, int y) {
    if (x >= 2 && x <= 4 && y >= 1 && y <= 3) return 0x90FFFFFFu;
    return x == 7 && y == 5 ? 0x10FFFFFFu : 0u;
  });
  struct Case {
    int threshold;
    unsigned sides;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {0x20, 0, 0, 0, 7, 5},   // no side moves: the whole layer
      {0x20, 15, 2, 1, 4, 3},  // all four
      {0x20, kCropTop, 0, 1, 7, 5}, {0x20, kCropLeft | kCropRight, 2, 0, 4, 5},
      {0x00, 15, 2, 1, 7, 5},  // the faint pixel counts above threshold 0
      {0x90, 15, 0, 0, 7, 5},  // nothing above 0x90: the whole layer, never an empty one
  };
  for (const Case& c : cases) {
    const CropBox b = contentBox(*s, c.threshold, c.sides);
    EXPECT_EQ((std::array<int, 4>{b.x0, b.y0, b.x1, b.y1}),
              (std::array<int, 4>{c.x0, c.y0, c.x1, c.y1}))
        << c.threshold << " " << c.sides;
  }
  auto out = LayerSurface::allocate(3, 3, "");
  copyBox(*s, contentBox(*s, 0x20, 15), *out);
  EXPECT_EQ(out->argb(0, 0), 0x90FFFFFFu);
}

TEST(CanvasResize, MarginsAddBorderOrCutAway) {
  auto s = surfaceOf(3, 2, testing::pattern);
  struct Case {
    CanvasMargins m;
    int width, height;
  };
  const Case cases[] = {{{0, 0, 0, 0}, 3, 2}, {{1, 1, 1, 1}, 5, 4}, {{-1, 0, 2, -1}, 4, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.m.newWidth(3), c.width);
    ASSERT_EQ(c.m.newHeight(2), c.height);
    auto out = LayerSurface::allocate(c.width, c.height, "");
    placeOnCanvas(*s, c.m, *out);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int64_t sx = x - c.m.left, sy = y - c.m.top;
        const bool inside = sx >= 0 && sx < 3 && sy >= 0 && sy < 2;
        EXPECT_EQ(
            out->argb(x, y),
            inside ? testing::pattern(static_cast<int>(sx), static_cast<int>(sy)) : kCanvasBorder)
            << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace vx::effects
