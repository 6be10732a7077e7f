// Small surfaces for the effects' tests, written as rows of 0xAARRGGBB values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/LayerSurface.h"

namespace vx::effects::testing {

inline std::unique_ptr<LayerSurface> surfaceOf(int width, const std::vector<uint32_t>& argb) {
  const int height = static_cast<int>(argb.size()) / width;
  auto s = LayerSurface::allocate(width, height, "");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s->setArgb(x, y, argb[static_cast<size_t>(y) * width + x]);
  return s;
}

inline std::vector<uint32_t> pixelsOf(const LayerSurface& s) {
  std::vector<uint32_t> argb;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) argb.push_back(s.argb(x, y));
  return argb;
}

// A surface whose every pixel differs: B = x * 16 + y, G = 100 + x, R = 200 - y, A = x + y.
inline std::unique_ptr<LayerSurface> numbered(int width, int height) {
  auto s = LayerSurface::allocate(width, height, "");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s->setArgb(x, y,
                 static_cast<uint32_t>((x + y) << 24 | (200 - y) << 16 | (100 + x) << 8 | ((x * 16 + y) & 0xFF)));
  return s;
}

}  // namespace vx::effects::testing
