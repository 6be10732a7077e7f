// Rotation by inverse mapping. Coordinates are pixel indices, and the turn is about
// the middle between the first and the last pixel ((w - 1) / 2, (h - 1) / 2): a half
// turn then maps column 0 onto column w - 1 exactly, for even sizes as well, instead
// of shifting the picture by one pixel and leaving its first row and column empty.
//
// Each result row is three spans: pixels before and after the run that maps into the
// source are cleared, the run itself is sampled. Along a row the source position
// moves by a constant step, so the run is found by solving two linear inequalities.
#include "graphics/effects/Rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/effects/ResampleSupport.h"

namespace vx::effects {

namespace {

constexpr double kPi = 3.1415926535;
constexpr int64_t kOne = 65536;
constexpr int64_t kHalf = 32768;

// The fixed-point frame of one rotation: source position of result pixel (0, y) and
// the steps per result column and per result row.
struct Mapping {
  int64_t cos = 0, sin = 0;
  int64_t centreX = 0, centreY = 0;  // 16.16
  // Source position of result pixel (x, y).
  int64_t sourceX(int64_t x, int64_t y) const {
    return centreX + (x * kOne - centreX) * cos / kOne + (y * kOne - centreY) * sin / kOne;
  }
  int64_t sourceY(int64_t x, int64_t y) const {
    return centreY - (x * kOne - centreX) * sin / kOne + (y * kOne - centreY) * cos / kOne;
  }
};

// The result columns [begin, end) of a row for which lo <= start + x step <= hi.
void narrow(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& begin, int64_t& end) {
  if (step == 0) {
    if (start < lo || start > hi) end = begin;
    return;
  }
  int64_t first, last;
  if (step > 0) {
    first = ceilDivide(lo - start, step);
    last = floorDivide(hi - start, step);
  } else {
    first = ceilDivide(start - hi, -step);
    last = floorDivide(start - lo, -step);
  }
  begin = std::max(begin, first);
  end = std::min(end, last + 1);
}

inline uint32_t pixelAt(const LayerSurface& s, int64_t x, int64_t y) {
  uint32_t v;
  std::memcpy(&v, s.pixel(static_cast<int>(x), static_cast<int>(y)), 4);
  return v;
}

// Four-tap blend of one byte.
inline int blendByte(int p1, int p2, int p3, int p4, int fx, int fy) {
  const int t = p1 + (((p2 - p1) * fx) >> 8);
  const int u = p3 + (((p4 - p3) * fx) >> 8);
  return t + (((u - t) * fy) >> 8);
}

}  // namespace

int reducedAngle(int64_t degrees) {
  int64_t a = degrees % 360;
  if (a < 0) a += 360;
  return static_cast<int>(a);
}

void rotate(const LayerSurface& source, LayerSurface& out, int64_t degrees,
            RotationSampling sampling) {
  const int w = source.width(), h = source.height();
  const int angle = reducedAngle(degrees);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  if (angle == 0) {
    for (int y = 0; y < h; ++y) std::memcpy(out.row(y), source.row(y), rowBytes);
    return;
  }
  const double radians = angle * kPi / 180;
  Mapping m;
  m.cos = std::llround(std::cos(radians) * kOne);
  m.sin = std::llround(std::sin(radians) * kOne);
  m.centreX = int64_t{w - 1} * kHalf;
  m.centreY = int64_t{h - 1} * kHalf;
  const bool rightAngle = angle % 90 == 0;
  const bool interpolate = sampling == RotationSampling::Interpolated && !rightAngle;
  // Nearest sampling rounds to the closest pixel index; interpolation takes the pixel
  // at or before the position and blends toward the next.
  const int64_t offset = interpolate ? 0 : kHalf;
  const int64_t stepX = m.cos, stepY = -m.sin;  // source step per result column
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(out.row(y));
    const int64_t startX = m.sourceX(0, y) + offset, startY = m.sourceY(0, y) + offset;
    if (sampling == RotationSampling::NearestChecked) {
      for (int x = 0; x < w; ++x) {
        const int64_t sx = (startX + x * stepX) >> 16, sy = (startY + x * stepY) >> 16;
        row[x] = sx >= 0 && sx < w && sy >= 0 && sy < h ? pixelAt(source, sx, sy) : 0;
      }
      continue;
    }
    int64_t begin = 0, end = w;
    narrow(startX, stepX, 0, int64_t{w} * kOne - 1, begin, end);
    narrow(startY, stepY, 0, int64_t{h} * kOne - 1, begin, end);
    // A row that misses the source entirely may leave the run past either end.
    begin = std::min<int64_t>(begin, w);
    end = std::clamp<int64_t>(end, begin, w);
    std::fill(row, row + begin, 0u);
    std::fill(row + end, row + w, 0u);
    for (int64_t x = begin; x < end; ++x) {
      const int64_t px = startX + x * stepX, py = startY + x * stepY;
      if (!interpolate) {
        row[x] = pixelAt(source, px >> 16, py >> 16);
        continue;
      }
      // The taps one step along the row and one row down, held at the source's edge
      // where the span's first or last pixel would reach past it.
      const int64_t x1 = px >> 16, y1 = py >> 16;
      const int64_t x2 = std::clamp<int64_t>((px + stepX) >> 16, 0, w - 1);
      const int64_t y2 = std::clamp<int64_t>((py + stepY) >> 16, 0, h - 1);
      const int fx = static_cast<int>((px >> 8) & 0xFF), fy = static_cast<int>((py >> 8) & 0xFF);
      const uint8_t* p1 = source.pixel(static_cast<int>(x1), static_cast<int>(y1));
      const uint8_t* p2 = source.pixel(static_cast<int>(x2), static_cast<int>(y1));
      const uint8_t* p3 = source.pixel(static_cast<int>(x1), static_cast<int>(y2));
      const uint8_t* p4 = source.pixel(static_cast<int>(x2), static_cast<int>(y2));
      uint8_t* o = reinterpret_cast<uint8_t*>(row + x);
      for (int c = 0; c < 4; ++c)
        o[c] = static_cast<uint8_t>(blendByte(p1[c], p2[c], p3[c], p4[c], fx, fy));
    }
  }
}

}  // namespace vx::effects
