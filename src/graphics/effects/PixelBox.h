// An inclusive rectangle of a surface's pixels that an effect reads or changes. The
// effects take boxes that lie inside their surface and are not empty.
#pragma once

namespace vx::effects {

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

}  // namespace vx::effects
