// What the golden pictures of the effects share: one small test card, pasting results
// onto a sheet, and the comparison with the stored picture (VX_UPDATE_GOLDEN=1 rewrites
// it deliberately).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/effects/EffectsTestSupport.h"
#include "graphics/effects/LayerBlits.h"
#include "support/GoldenPng.h"

namespace vx::effects::testing {

// 24 x 16: four coloured quadrants under a light disc whose alpha falls off at its edge.
// The quadrants have alpha `groundAlpha`: 255 makes the card opaque around the disc, 0
// leaves the disc alone on a clear ground (what the shadows need to show a shape).
inline std::unique_ptr<LayerSurface> testCard(uint8_t groundAlpha = 255) {
  return surfaceOf(24, 16, [groundAlpha](int x, int y) {
    const uint32_t quadrant[] = {0xD03020, 0x20A040, 0x3050D0, 0xE0C030};
    const uint32_t base =
        static_cast<uint32_t>(groundAlpha) << 24 | quadrant[(x >= 12) + 2 * (y >= 8)];
    const double r = std::hypot(x - 11.5, y - 7.5);
    if (r > 6) return base;
    const auto a = static_cast<uint32_t>(r < 4 ? 255 : 255 * (6 - r) / 2);
    return a << 24 | 0xF0F0F0;
  });
}

// Pastes `part` at (x, y) of `sheet` as it is.
inline void paste(LayerSurface& sheet, const LayerSurface& part, int x, int y) {
  const BlitOverlap o =
      blitOverlap(part.width(), part.height(), sheet.width(), sheet.height(), x, y);
  for (int r = 0; r < o.height; ++r)
    std::memcpy(sheet.pixel(o.receiverX, o.receiverY + r), part.pixel(o.sourceX, o.sourceY + r),
                static_cast<size_t>(o.width) * 4);
}

// The parts in a row from the left, `gap` clear pixels apart, top-aligned on a clear
// sheet as tall as the tallest part.
inline std::unique_ptr<LayerSurface> sideBySide(
    const std::vector<std::unique_ptr<LayerSurface>>& parts, int gap = 2) {
  int width = 0, height = 0;
  for (const auto& part : parts) {
    width += (width > 0 ? gap : 0) + part->width();
    height = std::max(height, part->height());
  }
  auto sheet = solid(width, height, 0);
  int x = 0;
  for (const auto& part : parts) {
    paste(*sheet, *part, x, 0);
    x += part->width() + gap;
  }
  return sheet;
}

// Compares `s` with tests/graphics/golden/<name>.
inline void expectGolden(const char* name, const LayerSurface& s) {
  EXPECT_EQ(test::compareWithGolden(std::string("graphics/golden/") + name, s.data(), s.width(),
                                    s.height(), s.pitch()),
            "");
}

}  // namespace vx::effects::testing
