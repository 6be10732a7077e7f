// Helpers shared by the image tests: patterned pictures and hand-made files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/ByteWriter.h"
#include "graphics/LayerSurface.h"

namespace vx::test {

// B, G, R, A bytes of a width x height picture whose every byte depends on x and y,
// with alpha from 1 to 255 (never 0, so the load's alpha-0 rewrite leaves it alone).
inline std::vector<uint8_t> patternPixels(int width, int height, bool varyAlpha = true) {
  std::vector<uint8_t> p(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* q = &p[(size_t(y) * width + x) * 4];
      q[0] = static_cast<uint8_t>(x * 7 + y * 3);
      q[1] = static_cast<uint8_t>(x * 2 + y * 11);
      q[2] = static_cast<uint8_t>(255 - x * 5 - y);
      q[3] = varyAlpha ? static_cast<uint8_t>(1 + (x * 13 + y * 17) % 255) : 255;
    }
  return p;
}

// A smooth picture (JPEG-friendly).
inline std::vector<uint8_t> gradientPixels(int width, int height) {
  std::vector<uint8_t> p(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* q = &p[(size_t(y) * width + x) * 4];
      q[0] = static_cast<uint8_t>(x * 255 / width);
      q[1] = static_cast<uint8_t>(y * 255 / height);
      q[2] = static_cast<uint8_t>(128 + (x - y) / 4);
      q[3] = 255;
    }
  return p;
}

inline std::unique_ptr<LayerSurface> surfaceOf(int width, int height,
                                               const std::vector<uint8_t>& pixels) {
  auto s = LayerSurface::allocate(width, height, "");
  std::memcpy(s->data(), pixels.data(), s->pixelBytes());
  return s;
}

// Largest difference of any byte of two equally sized pictures.
inline int maxDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
  int worst = 0;
  for (size_t i = 0; i < bytes; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// A .vcg header with the given fields (56 bytes) followed by `body`.
inline std::vector<uint8_t> vcgFile(uint32_t width, uint32_t height, uint32_t method,
                                    uint32_t unpacked1, uint32_t packed1, uint32_t unpacked2,
                                    uint32_t packed2, const std::vector<uint8_t>& body = {},
                                    bool magic = true) {
  ByteWriter w;
  w.text(magic ? std::string_view("VCG\0", 4) : std::string_view("XCG\0", 4));
  w.u32(width);      // 4
  w.u32(height);     // 8
  w.u32(0);          // 12 unused
  w.u32(method);     // 16
  w.zeros(12);       // 20-31 unused
  w.u32(unpacked1);  // 32
  w.u32(packed1);    // 36
  w.zeros(8);        // 40-47 unused
  w.u32(unpacked2);  // 48
  w.u32(packed2);    // 52
  w.bytes(body);     // 56
  return w.take();
}

}  // namespace vx::test
