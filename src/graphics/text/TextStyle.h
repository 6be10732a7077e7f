// What a text style slot holds, and the text-state record the message commands read.
// Eight slots exist; slot 0 is mirrored into the text-state record once a script first
// sets it, so the record keeps its start-up values (colour 2 = -1) until then.
#pragma once

#include <cstdint>

namespace vx::text {

inline constexpr int kStyleSlots = 8;

struct TextStyle {
  int face = 0;                // index into the font list
  int64_t antialias = 1;       // 1 = render four times the size and reduce
  int64_t colour = 0xFFFFFF;   // first gradient colour, 0xRRGGBB
  int64_t colour2 = 0xFFFFFF;  // second gradient colour
  int64_t gradient = 1;        // 0 ... 8, corner colours of the cell
  int64_t direction = 0;       // 0 upright, 1 ... 3 quarter turns clockwise
  int64_t cellFill = 0;        // 0 = paint the cell background too, 1 = glyph only
  int64_t size = 20;           // character height in pixels
  int64_t lineHeight = 20;     // the height a measure reports for fixed faces
  int64_t bold = 0;            // 1 = weight 700
};

// The record the message-text commands read. Same fields as a slot but the face;
// its start-up colour 2 has every bit set.
struct TextState {
  int64_t size = 20;
  int64_t lineHeight = 20;
  int64_t colour = 0xFFFFFF;
  int64_t colour2 = -1;
  int64_t gradient = 1;
  int64_t direction = 0;
  int64_t bold = 0;
  int64_t cellFill = 0;
  int64_t antialias = 1;

  void mirror(const TextStyle& s) {
    size = s.size;
    lineHeight = s.lineHeight;
    colour = s.colour;
    colour2 = s.colour2;
    gradient = s.gradient;
    direction = s.direction;
    bold = s.bold;
    cellFill = s.cellFill;
    antialias = s.antialias;
  }
};

}  // namespace vx::text
