#include "graphics/effects/PixelShuffle.h"

#include <array>
#include <cstring>

namespace vx::effects {

namespace {

// Position j of a cell (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right)
// receives the colour of position kOrders[k][j].
constexpr std::array<std::array<uint8_t, 4>, 24> kOrders = {{
    {3, 2, 1, 0}, {2, 3, 1, 0}, {3, 1, 2, 0}, {1, 3, 2, 0}, {2, 1, 3, 0}, {1, 2, 3, 0},
    {3, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 2, 1}, {0, 3, 2, 1}, {2, 0, 3, 1}, {0, 2, 3, 1},
    {3, 1, 0, 2}, {1, 3, 0, 2}, {3, 0, 1, 2}, {0, 3, 1, 2}, {1, 0, 3, 2}, {0, 1, 3, 2},
    {2, 1, 0, 3}, {1, 2, 0, 3}, {2, 0, 1, 3}, {0, 2, 1, 3}, {1, 0, 2, 3}, {0, 1, 2, 3},
}};

void shuffleCell(LayerSurface& s, int x, int y, int order) {
  uint8_t* corners[4] = {s.pixel(x, y), s.pixel(x + 1, y), s.pixel(x, y + 1),
                         s.pixel(x + 1, y + 1)};
  uint8_t colours[4][3];
  for (int j = 0; j < 4; ++j) std::memcpy(colours[j], corners[j], 3);
  for (int j = 0; j < 4; ++j) std::memcpy(corners[j], colours[kOrders[order][j]], 3);
}

}  // namespace

void pixelShuffle(const LayerSurface& in, LayerSurface& out, int strength, ShuffleRandom& random) {
  std::memcpy(out.data(), in.data(), in.pixelBytes());
  const int w = in.width(), h = in.height();
  for (int p = 0; p < strength / 2; ++p) {
    int cellsPerRow = 0;
    for (int x = p; x < w - 1; x += 2) ++cellsPerRow;
    for (int y = p; y < h - 1; y += 2)
      for (int x = p; x < w - 1; x += 2) shuffleCell(out, x, y, random.next() % 24);
    // Back up from the bottom right, the same number of cells in each row.
    for (int y = h - 2; y >= p; y -= 2)
      for (int i = 0, x = w - 2 - p; i < cellsPerRow; ++i, x -= 2)
        shuffleCell(out, x, y, random.next() % 24);
  }
}

}  // namespace vx::effects
