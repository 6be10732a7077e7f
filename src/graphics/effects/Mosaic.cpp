/*
 * Splits each axis into bands of `side` pixels (at least 1), shifted so a boundary falls at length
 * / 2, then gives every block's colour channels their truncated mean; alpha keeps the full copy
 * made first. The band vectors belong to the caller and are refilled on each call.
 */
#include "graphics/effects/Mosaic.h"

#include <algorithm>
#include <cstring>

namespace vx::effects {

void mosaicBands(int length, int side, std::vector<int>& starts) {
  side = std::max(side, 1);
  starts.clear();
  // Example: length 10, side 4 gives offset 1 and starts 0, 1, 5, 9, so a boundary falls at 5;
  // length 8 gives 0, 4.
  const int offset = (length / 2) % side;
  if (offset > 0) starts.push_back(0);
  for (int start = offset; start < length; start += side) starts.push_back(start);
}

void mosaic(const LayerSurface& in, LayerSurface& out, int side, std::vector<int>& columns,
            std::vector<int>& rows) {
  const int w = in.width(), h = in.height();
  std::memcpy(out.data(), in.data(), in.pixelBytes());
  mosaicBands(w, side, columns);
  mosaicBands(h, side, rows);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int y0 = rows[r], y1 = r + 1 < rows.size() ? rows[r + 1] : h;
    for (size_t c = 0; c < columns.size(); ++c) {
      const int x0 = columns[c], x1 = c + 1 < columns.size() ? columns[c + 1] : w;
      int64_t sum[3] = {};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k) sum[k] += in.pixel(x, y)[k];
      const int64_t count = int64_t{x1 - x0} * (y1 - y0);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k) out.pixel(x, y)[k] = static_cast<uint8_t>(sum[k] / count);
    }
  }
}

}  // namespace vx::effects
