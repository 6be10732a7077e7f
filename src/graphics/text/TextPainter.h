// Painting one rendered character into a layer surface: the corner colours of the
// gradient modes (turned with the text direction), the reduction of an oversized cell
// bitmap to per-pixel opacities, and the four ways a cell reaches the pixels (with or
// without anti-alias, with or without the cell background).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/text/GlyphSource.h"

namespace vx::text {

// A character ready to paint: a square of `side` values, rows top first. With
// anti-alias a value is the pixel's opacity 0 ... 255; without, 1 marks ink.
struct GlyphMask {
  int side = 0;
  bool antialiased = false;
  std::vector<uint8_t> values;
};

// Opacity of a 4 x 4 block with c ink pixels (0 ... 16): min(255, 18 c).
uint8_t opacityOfCoverage(int coverage);

// Reduces a cell rendered at four times the size: every 4 x 4 block becomes one
// opacity. The cell's side is a multiple of 32, so the mask side is a multiple of 8.
void reduceOversized(const CellBitmap& cell, GlyphMask& out);
// Copies a cell rendered at its own size as ink marks.
void copyInk(const CellBitmap& cell, GlyphMask& out);

// The gradient mode used for a text direction: the corners turn with the text.
// Directions outside 1 ... 3 keep the mode.
int modeForDirection(int mode, int direction);

// Corner colours (0xRRGGBB) of the cell for a mode already turned: top-left,
// top-right, bottom-left, bottom-right. Modes outside 0 ... 8 paint colour A.
std::array<uint32_t, 4> cornerColours(int mode, uint32_t colourA, uint32_t colourB);

struct PaintStyle {
  uint32_t colour = 0xFFFFFF;
  uint32_t colour2 = 0xFFFFFF;
  int gradient = 1;
  int direction = 0;
  bool glyphOnly = false;  // cell fill 1: leave the cell background alone
};

// Paints one copy of the mask with its top-left corner at (x, y). The caller has
// checked that the whole cell lies inside the surface.
void paintCell(LayerSurface& surface, const GlyphMask& mask, const PaintStyle& style, int x, int y);

}  // namespace vx::text
