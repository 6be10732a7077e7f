// The engine's own Windows/OS2 bitmap reader. It turns a BMP held in memory into
// B, G, R, A rows (top row first) or names the numbered message the load fails with.
// It only decodes; finding the resource, the layer surface and the alpha-0 rewrite
// belong to the image loader.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::codecs {

// Message numbers a BMP load can fail with.
enum class BmpError : int32_t {
  None = 0,
  NotBitmap = 100070,    // no "BM" file header, or a header too short or of unknown size
  BadLayout = 100080,    // pixel offset below 11, or palette/pixels running past the file
  Unsupported = 100090,  // bit depth, compression, planes or pixel values we do not read
  BadSize = 100091,      // width or height above 8192, width <= 0 or height 0
  TopDown = 100092,      // negative height (top-down rows)
};

struct BmpImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;        // true when the file carried a non-zero alpha byte
  std::vector<uint8_t> pixels;  // width * 4 bytes per row, B G R A, top row first
};

struct BmpResult {
  BmpError error = BmpError::None;
  BmpImage image;
  bool ok() const { return error == BmpError::None; }
  int32_t message() const { return static_cast<int32_t>(error); }
};

inline constexpr int kBmpMaxSide = 8192;

BmpResult decodeBmp(std::span<const uint8_t> file);

}  // namespace vx::codecs
