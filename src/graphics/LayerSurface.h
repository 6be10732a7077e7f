// The 32-bit pixel buffer of a layer: B, G, R, A bytes, rows top first, no padding.
// Every buffer has one spare row and four spare bytes past the pixels, so row
// routines that read a little ahead never leave the block.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "messages/Failure.h"

namespace vx {

class LayerSurface {
 public:
  static constexpr int kMaxWidth = 8192;

  // A cleared surface (all bytes 0), or none with the failure to report: wider than
  // 8192 (the size box and message 100010) or out of memory (message 104030 with
  // `name`, width and height).
  static std::unique_ptr<LayerSurface> allocate(int width, int height, std::string_view name,
                                                Failure* failure = nullptr);
  static std::unique_ptr<LayerSurface> copyOf(const LayerSurface& other,
                                              Failure* failure = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  size_t pitch() const { return static_cast<size_t>(width_) * 4; }
  size_t pixelBytes() const { return pitch() * static_cast<size_t>(height_); }
  uint8_t* data() { return pixels_.get(); }
  const uint8_t* data() const { return pixels_.get(); }
  uint8_t* row(int y) { return pixels_.get() + pitch() * static_cast<size_t>(y); }
  const uint8_t* row(int y) const { return pixels_.get() + pitch() * static_cast<size_t>(y); }
  uint8_t* pixel(int x, int y) { return row(y) + static_cast<size_t>(x) * 4; }
  const uint8_t* pixel(int x, int y) const { return row(y) + static_cast<size_t>(x) * 4; }
  // 0xAARRGGBB of one pixel.
  uint32_t argb(int x, int y) const {
    const uint8_t* p = pixel(x, y);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  void setArgb(int x, int y, uint32_t value) {
    uint8_t* p = pixel(x, y);
    p[0] = value & 0xFF;
    p[1] = (value >> 8) & 0xFF;
    p[2] = (value >> 16) & 0xFF;
    p[3] = value >> 24;
  }
  void fill(uint32_t argbValue);
  // After loading: pixels with alpha 0 become 0x00808080 so that filtering never pulls
  // black or white in from invisible pixels.
  void normaliseTransparent();

 private:
  LayerSurface(int width, int height, std::unique_ptr<uint8_t[]> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  int width_;
  int height_;
  std::unique_ptr<uint8_t[]> pixels_;
};

// Box text of the size limit, CP932.
std::string surfaceTooLargeText(int width, int height);

}  // namespace vx
