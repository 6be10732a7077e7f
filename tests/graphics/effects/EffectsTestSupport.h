// Small surfaces for the effect tests: made from a pixel function, compared by value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "graphics/LayerSurface.h"

namespace vx::effects::testing {

template <class F>
std::unique_ptr<LayerSurface> surfaceOf(int width, int height, F argbAt) {
  auto s = LayerSurface::allocate(width, height, "");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s->setArgb(x, y, argbAt(x, y));
  return s;
}

inline std::unique_ptr<LayerSurface> solid(int width, int height, uint32_t argb) {
  return surfaceOf(width, height, [argb](int, int) { return argb; });
}

// Every pixel different: a stable pattern to follow pixels through a transform.
inline uint32_t pattern(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 256 + x + 1); }

inline std::unique_ptr<LayerSurface> noise(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  return surfaceOf(width, height, [&](int, int) { return static_cast<uint32_t>(rng()); });
}

inline bool samePixels(const LayerSurface& a, const LayerSurface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.argb(x, y) != b.argb(x, y)) return false;
  return true;
}

}  // namespace vx::effects::testing
