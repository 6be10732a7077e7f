#include "graphics/text/TextPainter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vx::text {

namespace {

// Ink pixels per byte of a cell row, built once: the reduction reads it a half byte
// at a time (the high half for the left block of the byte, the low half for the right).
constexpr std::array<uint8_t, 256> kInkCount = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i)
    t[i] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(i)));
  return t;
}();

constexpr std::array<uint8_t, 17> kOpacity = [] {
  std::array<uint8_t, 17> t{};
  for (int c = 0; c <= 16; ++c) t[c] = static_cast<uint8_t>(std::min(255, 18 * c));
  return t;
}();

// Corners per mode: 0 = colour A, 1 = colour B, 2 = the midpoint M.
constexpr uint8_t kCorners[9][4] = {
    {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0},
    {0, 2, 2, 1}, {2, 0, 1, 2}, {1, 2, 2, 0}, {2, 1, 0, 2},
};

// Modes 1 ... 8 after a quarter, half and three-quarter turn.
constexpr uint8_t kTurnedModes[3][8] = {
    {3, 4, 2, 1, 8, 5, 6, 7},
    {2, 1, 4, 3, 7, 8, 5, 6},
    {4, 3, 1, 2, 6, 7, 8, 5},
};

uint32_t midpoint(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) / 2) << shift;
  }
  return out;
}

// Where a destination row and column read the mask for each direction: index =
// base + row * rowStep + column * columnStep.
struct MaskWalk {
  int base, rowStep, columnStep;
};

MaskWalk walkFor(int direction, int n) {
  switch (direction) {
    case 1:
      return {(n - 1) * n, 1, -n};  // a quarter turn clockwise
    case 2:
      return {n * n - 1, -n, -1};  // half a turn
    case 3:
      return {n - 1, -1, n};  // a quarter turn counter-clockwise
    default:
      return {0, n, 1};
  }
}

// n / d truncated toward zero for |n| < 2^16 and d in 1 ... 256, through a table of
// reciprocals (the blend divides three times per pixel).
constexpr std::array<uint64_t, 257> kReciprocal = [] {
  std::array<uint64_t, 257> t{};
  for (uint64_t d = 1; d <= 256; ++d) t[d] = ((uint64_t{1} << 32) + d - 1) / d;
  return t;
}();

int dividedTowardZero(int n, int d) {
  const uint64_t magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
  const int q = static_cast<int>((magnitude * kReciprocal[static_cast<size_t>(d)]) >> 32);
  return n < 0 ? -q : q;
}

struct Channels {
  int c[3];  // B, G, R
};

Channels channelsOf(uint32_t rgb) {
  return {{static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
           static_cast<int>((rgb >> 16) & 0xFF)}};
}

}  // namespace

uint8_t opacityOfCoverage(int coverage) {
  return kOpacity[std::clamp(coverage, 0, 16)];
}

void reduceOversized(const CellBitmap& cell, GlyphMask& out) {
  const int n = cell.side() / 4;
  out.side = n;
  out.antialiased = true;
  out.values.assign(static_cast<size_t>(n) * n, 0);
  const size_t rowBytes = cell.rowBytes();
  for (int by = 0; by < n; ++by) {
    const uint8_t* rows[4] = {cell.row(by * 4), cell.row(by * 4 + 1), cell.row(by * 4 + 2),
                              cell.row(by * 4 + 3)};
    uint8_t* dst = out.values.data() + static_cast<size_t>(by) * n;
    for (size_t b = 0; b < rowBytes; ++b) {
      const uint8_t r0 = rows[0][b], r1 = rows[1][b], r2 = rows[2][b], r3 = rows[3][b];
      if ((r0 | r1 | r2 | r3) == 0) continue;
      const int left =
          kInkCount[r0 >> 4] + kInkCount[r1 >> 4] + kInkCount[r2 >> 4] + kInkCount[r3 >> 4];
      const int right =
          kInkCount[r0 & 15] + kInkCount[r1 & 15] + kInkCount[r2 & 15] + kInkCount[r3 & 15];
      dst[b * 2] = kOpacity[left];
      dst[b * 2 + 1] = kOpacity[right];
    }
  }
}

void copyInk(const CellBitmap& cell, GlyphMask& out) {
  const int n = cell.side();
  out.side = n;
  out.antialiased = false;
  out.values.assign(static_cast<size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y) {
    const uint8_t* row = cell.row(y);
    uint8_t* dst = out.values.data() + static_cast<size_t>(y) * n;
    for (int x = 0; x < n; ++x) dst[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

int modeForDirection(int mode, int direction) {
  if (mode < 1 || mode > 8 || direction < 1 || direction > 3) return mode;
  return kTurnedModes[direction - 1][mode - 1];
}

std::array<uint32_t, 4> cornerColours(int mode, uint32_t colourA, uint32_t colourB) {
  const uint32_t choices[3] = {colourA, colourB, midpoint(colourA, colourB)};
  if (mode < 0 || mode > 8) mode = 0;
  return {choices[kCorners[mode][0]], choices[kCorners[mode][1]], choices[kCorners[mode][2]],
          choices[kCorners[mode][3]]};
}

void paintCell(LayerSurface& surface, const GlyphMask& mask, const PaintStyle& style, int x,
               int y) {
  const int n = mask.side;
  if (n <= 0) return;
  const int steps = std::max(1, n - 1);
  const auto corners = cornerColours(modeForDirection(style.gradient, style.direction),
                                     style.colour & 0xFFFFFF, style.colour2 & 0xFFFFFF);
  const Channels topLeft = channelsOf(corners[0]), topRight = channelsOf(corners[1]);
  const Channels bottomLeft = channelsOf(corners[2]), bottomRight = channelsOf(corners[3]);
  const MaskWalk walk = walkFor(style.direction, n);
  const uint8_t* values = mask.values.data();

  for (int r = 0; r < n; ++r) {
    int left[3], span[3];
    bool flat = true;
    for (int c = 0; c < 3; ++c) {
      left[c] = topLeft.c[c] + (bottomLeft.c[c] - topLeft.c[c]) * r / steps;
      const int right = topRight.c[c] + (bottomRight.c[c] - topRight.c[c]) * r / steps;
      span[c] = right - left[c];
      flat = flat && span[c] == 0;
    }
    uint8_t* dst = surface.pixel(x, y + r);
    int index = walk.base + r * walk.rowStep;
    if (flat && !style.glyphOnly) {
      // One colour along the row and every pixel written: whole 32-bit stores.
      const uint32_t colour = static_cast<uint32_t>(left[0]) | static_cast<uint32_t>(left[1]) << 8 |
                              static_cast<uint32_t>(left[2]) << 16;
      int column = 0;
      if (mask.antialiased && walk.columnStep == 1) {
        // Upright text, the common case: two pixels per 64-bit store.
        const uint64_t pair = colour | uint64_t{colour} << 32;
        for (; column + 2 <= n; column += 2, index += 2, dst += 8) {
          const uint64_t pixels =
              pair | uint64_t{values[index]} << 24 | uint64_t{values[index + 1]} << 56;
          std::memcpy(dst, &pixels, 8);
        }
      }
      for (; column < n; ++column, index += walk.columnStep, dst += 4) {
        const uint8_t v = values[index];
        const uint32_t pixel = mask.antialiased ? colour | static_cast<uint32_t>(v) << 24
                                                : (v ? colour : 0) | 0xFF000000u;
        std::memcpy(dst, &pixel, 4);
      }
      continue;
    }
    auto colourAt = [&](int column, int channel) {
      return flat ? left[channel] : left[channel] + span[channel] * column / steps;
    };
    for (int column = 0; column < n; ++column, index += walk.columnStep, dst += 4) {
      const uint8_t v = values[index];
      if (!mask.antialiased) {
        if (v) {
          for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(colourAt(column, c));
          dst[3] = 255;
        } else if (!style.glyphOnly) {
          dst[0] = dst[1] = dst[2] = 0;
          dst[3] = 255;
        }
      } else if (!style.glyphOnly) {
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(colourAt(column, c));
        dst[3] = v;
      } else {
        // Blend over what the layer holds: w = opacity + 1 (1 ... 256). Nothing
        // changes where no ink falls on an opaque pixel.
        const int alpha = dst[3];
        if (v == 0 && alpha == 255) continue;
        if (v == 0 && alpha == 0) {
          // w = 1 over a transparent pixel: the colour arrives whole, alpha stays 0.
          for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(colourAt(column, c));
          continue;
        }
        const int w = v + 1;
        const int newAlpha = (alpha + w - (alpha * w >> 8) - 1) & 0xFF;
        for (int c = 0; c < 3; ++c) {
          const int old = dst[c];
          dst[c] = static_cast<uint8_t>(
              old + dividedTowardZero((colourAt(column, c) - old) * w, newAlpha + 1));
        }
        dst[3] = static_cast<uint8_t>(newAlpha);
      }
    }
  }
}

}  // namespace vx::text
