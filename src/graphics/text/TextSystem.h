// The text subsystem the commands use: the font list, the eight style slots, the
// text-state record, the current slot, and a cache of rendered characters so that a
// character is rasterised once per face, size, weight and anti-alias setting.
//
// Contract: main thread only. The glyph source is made on first use, so an engine
// that never shows text never loads a font.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/LayerSurface.h"
#include "graphics/text/GlyphSource.h"
#include "graphics/text/TextPainter.h"
#include "graphics/text/TextStyle.h"

namespace vx::text {

// A character as the cache keeps it: the painted mask, where its ink reaches in the
// cell bitmap it was rendered into (for the advance of proportional faces), and how
// the rendering went.
struct RenderedGlyph {
  GlyphMask mask;
  int cellSide = 0;   // side of the cell bitmap (four times the mask side with anti-alias)
  int inkRight = -1;  // right-most column holding ink, -1 for none
  int inkTop = -1;    // top-most row holding ink, -1 for none
  GlyphOutcome outcome = GlyphOutcome::Drawn;
};

struct GlyphMetrics {
  int64_t advance = 0;
  int64_t height = 0;
};

struct TextExtent {
  int64_t width = 0;   // the sum of the advances
  int64_t height = 0;  // the tallest character
};

class TextSystem {
 public:
  using SourceFactory = std::function<std::unique_ptr<GlyphSource>()>;

  // The cell bitmap of a size s is floor(4 s / 32) * 32 + 64 pixels square. Sizes
  // outside this range draw nothing (their cell would not fit in memory).
  static constexpr int64_t kLargestSize = 256;
  static int cellSide(int64_t size) { return static_cast<int>(4 * size / 32 * 32 + 64); }

  // Without a factory the installed fonts are used (fontconfig and FreeType).
  explicit TextSystem(SourceFactory factory = {});
  ~TextSystem();

  // Replaces the glyph source before first use (tests hand in made-up glyphs).
  void useSource(SourceFactory factory);

  // Forgets every rendered character (the next use of each renders it again).
  void clearGlyphCache();

  const std::vector<FontFace>& faces();
  TextStyle& slot(int i);
  const TextState& state() const { return state_; }
  // A script set slot i: slot 0 is mirrored into the text-state record.
  void slotSet(int i);

  // The slot the image command draws with and the face query defaults to; 0 between
  // commands.
  int currentSlot = 0;

  const RenderedGlyph& glyph(const TextStyle& style, uint16_t code);
  GlyphMetrics metrics(const TextStyle& style, const RenderedGlyph& glyph, bool twoBytes);
  TextExtent measure(const TextStyle& style, std::string_view cp932);

  // Draws the text from (x, y) on, one character after the other; a character whose
  // cell would leave the surface is skipped but still advances. Returns x after the
  // text. `fontFailed` is set when a face could not be made at the size.
  int64_t draw(LayerSurface& surface, const TextStyle& style, std::string_view cp932, int64_t x,
               int64_t y, int64_t outline, bool* fontFailed = nullptr);

  // Where notes for the author go (the debug log); a character no face has is noted
  // once.
  std::function<void(std::string_view)> note;

 private:
  void ensureLoaded();
  void render(const TextStyle& style, uint16_t code, RenderedGlyph& out);

  SourceFactory factory_;
  std::unique_ptr<GlyphSource> source_;
  bool loaded_ = false;
  std::vector<FontFace> faces_;
  std::array<TextStyle, kStyleSlots> slots_{};
  TextState state_;
  CellBitmap cell_;
  std::unordered_map<uint64_t, std::unique_ptr<RenderedGlyph>> cache_;
  size_t cacheBytes_ = 0;
  std::unordered_set<uint16_t> notedMissing_;
};

}  // namespace vx::text
