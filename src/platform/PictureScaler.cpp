#include "platform/PictureScaler.h"

#include <algorithm>

namespace vx::platform {
namespace {

// Source position, in 1/256 pixel, of the centre of target pixel i when `target`
// pixels cover `source` pixels; clamped to the first and last pixel centres.
int64_t sourceFixed(int64_t i, int64_t source, int64_t target) {
  int64_t s = ((2 * i + 1) * source * 256) / (2 * target) - 128;
  return std::clamp<int64_t>(s, 0, (source - 1) * 256);
}

}  // namespace

Rect clipRect(const Rect& rect, int width, int height) {
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
  int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
  if (rect.empty() || x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{x0, y0, int(x1 - x0), int(y1 - y0)};
}

void drawScaled(const PictureView& picture, const Rect& destination, ScaleFilter filter,
                int clientWidth, int clientHeight, std::vector<uint8_t>& client) {
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  client.assign(size_t(clientWidth) * clientHeight * 4, 0);
  for (size_t i = 3; i < client.size(); i += 4) client[i] = 0xFF;  // opaque black
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  Rect dest = destination.empty() ? Rect{0, 0, clientWidth, clientHeight} : destination;
  Rect visible = clipRect(dest, clientWidth, clientHeight);
  if (visible.empty()) return;

  const int64_t sw = picture.width, sh = picture.height;
  for (int y = visible.y; y < visible.y + visible.height; ++y) {
    uint8_t* out = client.data() + (size_t(y) * clientWidth + visible.x) * 4;
    const int64_t ty = y - dest.y;
    if (filter == ScaleFilter::Nearest) {
      const int64_t sy = ((2 * ty + 1) * sh) / (2 * int64_t(dest.height));
      const uint8_t* row = picture.pixels + size_t(sy) * picture.pitch;
      for (int x = visible.x; x < visible.x + visible.width; ++x, out += 4) {
        const int64_t sx = ((2 * int64_t(x - dest.x) + 1) * sw) / (2 * int64_t(dest.width));
        std::copy_n(row + sx * 4, 4, out);
      }
      continue;
    }
    const int64_t fy = sourceFixed(ty, sh, dest.height);
    const int64_t y0 = fy >> 8, y1 = std::min(y0 + 1, sh - 1), wy = fy & 255;
    const uint8_t* top = picture.pixels + size_t(y0) * picture.pitch;
    const uint8_t* bottom = picture.pixels + size_t(y1) * picture.pitch;
    for (int x = visible.x; x < visible.x + visible.width; ++x, out += 4) {
      const int64_t fx = sourceFixed(x - dest.x, sw, dest.width);
      const int64_t x0 = fx >> 8, x1 = std::min(x0 + 1, sw - 1), wx = fx & 255;
      for (int c = 0; c < 4; ++c) {
        int64_t upper = top[x0 * 4 + c] * (256 - wx) + top[x1 * 4 + c] * wx;
        int64_t lower = bottom[x0 * 4 + c] * (256 - wx) + bottom[x1 * 4 + c] * wx;
        out[c] = uint8_t((upper * (256 - wy) + lower * wy + 32768) >> 16);
      }
    }
  }
}

}  // namespace vx::platform
