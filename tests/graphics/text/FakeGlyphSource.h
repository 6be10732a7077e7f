// A glyph source with made-up faces and hand-drawn glyphs, so text tests check the
// painter's arithmetic on known bits instead of on whatever fonts a machine has.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "graphics/text/GlyphSource.h"
#include "graphics/text/TextSystem.h"

namespace vx::text::testing {

// Draws ink into the cell for (code, font height); the default draws one ink pixel at
// the cell's top-left corner.
using GlyphPainter = std::function<void(uint16_t code, int height, CellBitmap& cell)>;

class FakeGlyphSource final : public GlyphSource {
 public:
  FakeGlyphSource(std::vector<FontFace> faces, GlyphPainter painter,
                  std::set<uint16_t> missing = {})
      : faces_(std::move(faces)), painter_(std::move(painter)), missing_(std::move(missing)) {}

  std::vector<FontFace> faces() override { return faces_; }
  GlyphOutcome draw(int, uint16_t code, int height, bool, CellBitmap& cell) override {
    if (missing_.count(code)) return GlyphOutcome::NoFace;
    painter_(code, height, cell);
    return GlyphOutcome::Drawn;
  }

 private:
  std::vector<FontFace> faces_;
  GlyphPainter painter_;
  std::set<uint16_t> missing_;
};

inline void onePixelGlyph(uint16_t, int, CellBitmap& cell) {
  cell.set(0, 0);
}

// Face 0 is fixed pitch, face 1 proportional.
inline std::vector<FontFace> twoFaces() {
  return {{"Fixed", 0, 0}, {"Proportional", 1, 1}};
}

inline TextSystem::SourceFactory fakeFonts(GlyphPainter painter = onePixelGlyph,
                                           std::set<uint16_t> missing = {},
                                           std::vector<FontFace> faces = twoFaces()) {
  return [=] { return std::make_unique<FakeGlyphSource>(faces, painter, missing); };
}

}  // namespace vx::text::testing
