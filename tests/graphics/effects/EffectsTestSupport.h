// Small surfaces for the effect tests: made from a pixel function or from rows of
// 0xAARRGGBB values, compared by value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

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
inline uint32_t pattern(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(y * 256 + x + 1);
}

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
                 static_cast<uint32_t>((x + y) << 24 | (200 - y) << 16 | (100 + x) << 8 |
                                       ((x * 16 + y) & 0xFF)));
  return s;
}

}  // namespace vx::effects::testing
