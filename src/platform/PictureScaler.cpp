/*
 * Scales a B, G, R, A picture into the visible part of a destination rectangle in a client buffer.
 * clipRect finds that part. drawScaled makes the rest opaque black, then fills each visible row.
 * Nearest mode uses one source column per target column; bilinear mode uses taps placed at
 * 1/256-pixel positions from sourceFixed. Each column table is built once per call.
 */
#include "platform/PictureScaler.h"

#include <algorithm>
#include <cstring>

namespace vx::platform {
namespace {

// Source position, in 1/256 pixel, of the centre of target pixel i when `target`
// pixels cover `source` pixels; clamped to the first and last pixel centres.
int64_t sourceFixed(int64_t i, int64_t source, int64_t target) {
  // The -128 moves from the pixel edge to the pixel centre. With source 2 and target 4, i=1 gives
  // 3*512/8-128 = 64, a quarter pixel past source centre 0; i=0 gives -64, which is clamped to 0.
  int64_t s = ((2 * i + 1) * source * 256) / (2 * target) - 128;
  return std::clamp<int64_t>(s, 0, (source - 1) * 256);
}

}  // namespace

Rect clipRect(const Rect& rect, int width, int height) {
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  // Adds in 64 bits so that x plus width cannot overflow int.
  int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
  int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
  if (rect.empty() || x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, int(x1 - x0), int(y1 - y0)};
}

void drawScaled(const PictureView& picture, const Rect& destination, ScaleFilter filter,
                int clientWidth, int clientHeight, std::vector<uint8_t>& client) {
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  const size_t clientBytes = size_t(clientWidth) * clientHeight * 4;
  const bool hasPicture = picture.pixels && picture.width > 0 && picture.height > 0;
  Rect dest = destination.empty() ? Rect{0, 0, clientWidth, clientHeight} : destination;
  Rect visible = hasPicture ? clipRect(dest, clientWidth, clientHeight) : Rect{};
  // When the visible part covers the whole client, every byte is written below, so clearing is
  // skipped.
  if (visible.width == clientWidth && visible.height == clientHeight) {
    client.resize(clientBytes);  // every pixel is drawn below
  } else {
    client.assign(clientBytes, 0);
    for (size_t i = 3; i < client.size(); i += 4) client[i] = 0xFF;  // opaque black
  }
  // With no picture, or a destination wholly outside the client, the buffer stays all black.
  if (visible.empty()) return;

  const int64_t sw = picture.width, sh = picture.height;
  const size_t rowBytes = size_t(visible.width) * 4;
  if (filter == ScaleFilter::Nearest) {
    // Source column of each visible target column, computed once per call.
    std::vector<int32_t> columns(size_t(visible.width));
    for (int x = 0; x < visible.width; ++x)
      columns[size_t(x)] =
          int32_t(((2 * int64_t(visible.x + x - dest.x) + 1) * sw) / (2 * int64_t(dest.width)));
    const bool straight = dest.width == picture.width;  // columns map one to one
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
      uint8_t* out = client.data() + (size_t(y) * clientWidth + visible.x) * 4;
      const int64_t sy = ((2 * int64_t(y - dest.y) + 1) * sh) / (2 * int64_t(dest.height));
      const uint8_t* row = picture.pixels + size_t(sy) * picture.pitch;
      if (straight) {
        // Equal widths make the columns consecutive, so one copy starting at the first visible
        // column fills the row.
        std::memcpy(out, row + size_t(columns[0]) * 4, rowBytes);
        continue;
      }
      for (int32_t column : columns) {
        std::memcpy(out, row + size_t(column) * 4, 4);
        out += 4;
      }
    }
    return;
  }
  struct Tap {
    int32_t left, right, weight;  // byte offsets of the two source pixels, right weight
  };
  std::vector<Tap> taps(size_t(visible.width));
  for (int x = 0; x < visible.width; ++x) {
    const int64_t fx = sourceFixed(visible.x + x - dest.x, sw, dest.width);
    const int64_t x0 = fx >> 8;
    taps[size_t(x)] =
        Tap{int32_t(x0 * 4), int32_t(std::min(x0 + 1, sw - 1) * 4), int32_t(fx & 255)};
  }
  for (int y = visible.y; y < visible.y + visible.height; ++y) {
    uint8_t* out = client.data() + (size_t(y) * clientWidth + visible.x) * 4;
    const int64_t fy = sourceFixed(y - dest.y, sh, dest.height);
    const int64_t y0 = fy >> 8, y1 = std::min(y0 + 1, sh - 1);
    const int32_t wy = int32_t(fy & 255);
    const uint8_t* top = picture.pixels + size_t(y0) * picture.pitch;
    const uint8_t* bottom = picture.pixels + size_t(y1) * picture.pitch;
    // At most 255 * 256 * 256 + 32768: fits 32 bits.
    const uint32_t weightTop = uint32_t(256 - wy), weightBottom = uint32_t(wy);
    for (const Tap& tap : taps) {
      const uint32_t weightRight = uint32_t(tap.weight), weightLeft = 256 - weightRight;
      const uint8_t* tl = top + tap.left;
      const uint8_t* tr = top + tap.right;
      const uint8_t* bl = bottom + tap.left;
      const uint8_t* br = bottom + tap.right;
      for (int c = 0; c < 4; ++c) {
        uint32_t upper = tl[c] * weightLeft + tr[c] * weightRight;
        uint32_t lower = bl[c] * weightLeft + br[c] * weightRight;
        // Each axis's weights sum to 256, so the products sum to 65536; adding 32768 and shifting
        // by 16 rounds to the nearest value.
        out[c] = uint8_t((upper * weightTop + lower * weightBottom + 32768) >> 16);
      }
      out += 4;
    }
  }
}

}  // namespace vx::platform
