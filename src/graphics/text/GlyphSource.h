// The narrow door to the fonts: the list of faces scripts can choose, and drawing one
// character of a face in black into a monochrome cell bitmap. Everything after that
// (coverage, gradients, blending) is the text painter's own arithmetic on these bits,
// so a test can hand in a source with hand-made glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::text {

// One entry of the font list. Names are code page 932 like every engine text.
struct FontFace {
  std::string name;
  uint8_t script = 1;  // 0 for a Japanese face, 1 otherwise
  uint8_t pitch = 1;   // 1 default or variable pitch, 0 fixed pitch, 255 otherwise
};

// A square one-bit bitmap, rows top first, the left-most pixel in the high bit of
// each byte, a set bit for ink. The side is a multiple of 32, so rows are whole words.
class CellBitmap {
 public:
  void reset(int side) {
    side_ = side;
    rowBytes_ = static_cast<size_t>(side) / 8;
    bits_.assign(rowBytes_ * static_cast<size_t>(side), 0);
  }
  int side() const { return side_; }
  size_t rowBytes() const { return rowBytes_; }
  uint8_t* row(int y) { return bits_.data() + rowBytes_ * static_cast<size_t>(y); }
  const uint8_t* row(int y) const { return bits_.data() + rowBytes_ * static_cast<size_t>(y); }
  bool ink(int x, int y) const { return (row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  void set(int x, int y) { row(y)[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7)); }

 private:
  int side_ = 0;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> bits_;
};

enum class GlyphOutcome {
  Drawn,       // the character's ink (possibly none, as for a space) is in the cell
  NoFace,      // no installed face has the character: nothing drawn
  FontFailed,  // the face could not be made at that size
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;

  // The faces in list order. Called once.
  virtual std::vector<FontFace> faces() = 0;

  // Draws one code page 932 character (a byte, or lead byte × 256 + trail byte) of
  // list face `face` into the cleared cell with the character cell's top-left corner
  // at (0, 0). `height` is the font's cell height in pixels (ascent plus descent);
  // `bold` asks for weight 700.
  virtual GlyphOutcome draw(int face, uint16_t code, int height, bool bold, CellBitmap& cell) = 0;
};

}  // namespace vx::text
