/*
 * Turns text of one- and two-byte characters into painted cells and advances. A character is
 * looked up in a cache keyed by face, size, weight, anti-alias and code. A miss renders it through
 * the glyph source into the one shared cell bitmap, records where its ink reaches, and reduces or
 * copies the cell into a mask. measure and draw walk the text a character at a time and add each
 * advance from metrics; draw also paints the mask once for each outline copy. The source and face
 * list load on the first call to faces, slot or glyph, which also sets every slot's face to the
 * default.
 */
#include "graphics/text/TextSystem.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"
#include "graphics/text/FontList.h"
#include "graphics/text/SystemGlyphSource.h"

namespace vx::text {

namespace {

// Rendered characters kept before the cache starts again; large sizes without
// anti-alias make masks of over a megabyte each.
constexpr size_t kCacheBudgetBytes = 64u << 20;

// Face fills bits 32 and up, the low nine bits of the size sit at 19, bold at 18, anti-alias at
// 17, and the code takes the low 16. glyph refuses sizes above 256, so the size fits its nine
// bits. Example: face 2, size 20, bold, anti-alias, code 0x41 gives (2 << 32) | (20 << 19) | (1 <<
// 18) | (1 << 17) | 0x41.
uint64_t cacheKey(const TextStyle& s, uint16_t code) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(s.face)) << 32) |
         (static_cast<uint64_t>(s.size & 0x1FF) << 19) |
         (static_cast<uint64_t>(s.bold != 0) << 18) |
         (static_cast<uint64_t>(s.antialias != 0) << 17) | code;
}

// The copies an outline value asks for, as offsets from the character's position.
struct Offset {
  int64_t dx, dy;
};

// Zero or less is one copy in place. 1 ... 10 is five copies, right, up, centre, down and left by
// h. Above 10 there are three copies with no unshifted one: h = 12 gives (2, 0), (0, 2) and (2,
// 2).
int outlineCopies(int64_t h, Offset (&out)[5]) {
  if (h <= 0) {
    out[0] = {0, 0};
    return 1;
  }
  if (h <= 10) {
    out[0] = {h, 0};
    out[1] = {0, -h};
    out[2] = {0, 0};
    out[3] = {0, h};
    out[4] = {-h, 0};
    return 5;
  }
  const int64_t k = h - 10;
  out[0] = {k, 0};
  out[1] = {0, k};
  out[2] = {k, k};
  return 3;
}

// One character as the glyph source takes it: a byte, or lead byte × 256 + trail.
uint16_t characterCode(std::string_view text, size_t i, size_t length) {
  // Going through uint8_t first keeps bytes above 0x7F from sign-extending into the high bits.
  const auto byte = [&](size_t k) { return static_cast<uint16_t>(static_cast<uint8_t>(text[k])); };
  // A lead byte 0x82 with trail 0xA0 gives 0x82A0.
  return length == 2 ? static_cast<uint16_t>(byte(i) << 8 | byte(i + 1)) : byte(i);
}

// Coordinates stay 64-bit, so adding an outline offset or the side cannot wrap before the
// comparison.
bool cellInside(const LayerSurface& s, int64_t x, int64_t y, int side) {
  return x >= 0 && y >= 0 && x + side <= s.width() && y + side <= s.height();
}

}  // namespace

TextSystem::TextSystem(SourceFactory factory) : factory_(std::move(factory)) {}
TextSystem::~TextSystem() = default;

// The source, faces and cache are dropped together so the next use loads from the new factory
// rather than serving characters from the old source.
void TextSystem::useSource(SourceFactory factory) {
  factory_ = std::move(factory);
  source_.reset();
  loaded_ = false;
  faces_.clear();
  clearGlyphCache();
}

void TextSystem::clearGlyphCache() {
  cache_.clear();
  cacheBytes_ = 0;
}

// loaded_ is set first, so a factory that yields nothing is not asked again; faces_ then stays
// empty.
void TextSystem::ensureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  source_ = factory_ ? factory_() : makeSystemGlyphSource();
  if (source_) faces_ = source_->faces();
  const int face = defaultFaceIndex(faces_);
  for (TextStyle& s : slots_) s.face = face;
}

const std::vector<FontFace>& TextSystem::faces() {
  ensureLoaded();
  return faces_;
}

TextStyle& TextSystem::slot(int i) {
  ensureLoaded();
  // Out-of-range indices are clamped: -3 reads slot 0 and 9 reads slot 7.
  return slots_[static_cast<size_t>(std::clamp(i, 0, kStyleSlots - 1))];
}

void TextSystem::slotSet(int i) {
  if (i == 0) state_.mirror(slot(0));
}

void TextSystem::render(const TextStyle& style, uint16_t code, RenderedGlyph& out) {
  const bool antialias = style.antialias != 0;
  const int side = cellSide(style.size);
  out.cellSide = side;
  cell_.reset(side);
  // With anti-alias the character is drawn at four times the size. Size 20 draws at 80 into a cell
  // of side 4 * 20 / 32 * 32 + 64 = 128.
  const int64_t height = antialias ? 4 * style.size : style.size;
  out.outcome =
      source_ && style.size > 0
          ? source_->draw(style.face, code, static_cast<int>(height), style.bold != 0, cell_)
          : GlyphOutcome::Drawn;
  // insert succeeds only the first time, so each missing code is noted once.
  if (out.outcome == GlyphOutcome::NoFace && notedMissing_.insert(code).second && note) {
    char line[96];
    std::snprintf(line, sizeof line, "text: no installed font has the character 0x%04X", code);
    note(line);
  }
  // Where the ink reaches: the right-most column over all rows, the top-most row.
  // Eight bytes of a row at a time.
  const size_t rowBytes = cell_.rowBytes();
  // Each byte collects the OR of that byte over all rows, so a set bit marks a column with ink in
  // any row.
  std::vector<uint8_t> columns(rowBytes, 0);
  for (int y = 0; y < side; ++y) {
    const uint8_t* row = cell_.row(y);
    uint64_t ink = 0;
    size_t b = 0;
    for (; b + 8 <= rowBytes; b += 8) {
      uint64_t word, seen;
      // memcpy reads eight bytes with no alignment demand on the row or the column buffer.
      std::memcpy(&word, row + b, 8);
      std::memcpy(&seen, columns.data() + b, 8);
      seen |= word;
      std::memcpy(columns.data() + b, &seen, 8);
      ink |= word;
    }
    for (; b < rowBytes; ++b) {
      columns[b] |= row[b];
      ink |= row[b];
    }
    if (ink && out.inkTop < 0) out.inkTop = y;
  }
  for (size_t b = columns.size(); b-- > 0;) {
    if (columns[b]) {
      // The byte's high bit is taken as its left-most column. Byte 3 = 0x30 gives 24 + 7 - 4 = 27.
      out.inkRight =
          static_cast<int>(b * 8) + 7 - std::countr_zero(static_cast<unsigned>(columns[b]));
      break;
    }
  }
  // The mask stays empty (side 0) so draw paints nothing for this character.
  if (out.outcome == GlyphOutcome::FontFailed) {
    out.mask = {};
    return;
  }
  if (antialias)
    reduceOversized(cell_, out.mask);
  else
    copyInk(cell_, out.mask);
}

const RenderedGlyph& TextSystem::glyph(const TextStyle& style, uint16_t code) {
  ensureLoaded();
  static const RenderedGlyph kNothing{};
  // Sizes outside 0 ... 256 get one shared empty glyph and are never cached.
  if (style.size < 0 || style.size > kLargestSize) return kNothing;
  const uint64_t key = cacheKey(style, code);
  if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
  auto made = std::make_unique<RenderedGlyph>();
  render(style, code, *made);
  const size_t bytes = made->mask.values.size() + sizeof(RenderedGlyph);
  // Past the budget the whole cache is dropped at once, with no per-entry eviction.
  if (cacheBytes_ + bytes > kCacheBudgetBytes) {
    cache_.clear();
    cacheBytes_ = 0;
  }
  cacheBytes_ += bytes;
  return *cache_.emplace(key, std::move(made)).first->second;
}

GlyphMetrics TextSystem::metrics(const TextStyle& style, const RenderedGlyph& g, bool twoBytes) {
  if (g.outcome == GlyphOutcome::FontFailed) return {};
  const auto& list = faces();
  const bool proportional = style.face >= 0 && static_cast<size_t>(style.face) < list.size() &&
                            list[static_cast<size_t>(style.face)].pitch == 1;
  // Fixed faces advance the full size for two-byte characters and half of it for one-byte ones:
  // size 20 gives 20 or 10.
  if (!proportional) return {twoBytes ? style.size : style.size / 2, style.lineHeight};
  const int k = style.antialias != 0 ? 4 : 1;
  const int64_t right = std::max(g.inkRight, 0);
  const int64_t tall = g.inkTop < 0 ? 0 : g.cellSide - g.inkTop;
  // Ink positions are scaled back to text pixels, plus 4 and capped. With anti-alias, inkRight 47
  // gives min(20, 11 + 4) = 15. inkTop 60 in a 128 cell gives min(20, 17 + 4) = 20.
  return {std::min<int64_t>(style.size, right / k + 4),
          std::min<int64_t>(style.lineHeight, tall / k + 4)};
}

TextExtent TextSystem::measure(const TextStyle& style, std::string_view text) {
  TextExtent extent;
  for (size_t i = 0; i < text.size();) {
    const size_t length = sjis::charLength(text, i);
    const uint16_t code = characterCode(text, i, length);
    const GlyphMetrics m = metrics(style, glyph(style, code), length == 2);
    extent.width += m.advance;
    extent.height = std::max(extent.height, m.height);
    i += length;
  }
  return extent;
}

int64_t TextSystem::draw(LayerSurface& surface, const TextStyle& style, std::string_view text,
                         int64_t x, int64_t y, int64_t outline, bool* fontFailed) {
  // Gradient and direction are clamped to -1 ... 9 so they fit in int while values outside the
  // painter's ranges stay outside them. Only a cell fill of exactly 1 means glyph only.
  const PaintStyle paint{static_cast<uint32_t>(style.colour), static_cast<uint32_t>(style.colour2),
                         static_cast<int>(std::clamp<int64_t>(style.gradient, -1, 9)),
                         static_cast<int>(std::clamp<int64_t>(style.direction, -1, 9)),
                         style.cellFill == 1};
  Offset copies[5];
  const int copyCount = outlineCopies(outline, copies);
  for (size_t i = 0; i < text.size();) {
    const size_t length = sjis::charLength(text, i);
    const uint16_t code = characterCode(text, i, length);
    const RenderedGlyph& g = glyph(style, code);
    if (g.outcome == GlyphOutcome::FontFailed && fontFailed) *fontFailed = true;
    const int side = g.mask.side;
    // The character's own cell must fit before any copy is tried.
    if (side > 0 && cellInside(surface, x, y, side)) {
      // Copies offset by the outline are kept inside the surface as well.
      for (int c = 0; c < copyCount; ++c)
        if (cellInside(surface, x + copies[c].dx, y + copies[c].dy, side))
          paintCell(surface, g.mask, paint, static_cast<int>(x + copies[c].dx),
                    static_cast<int>(y + copies[c].dy));
    }
    // The advance is added even when the cell was skipped, so later characters keep their places.
    x += metrics(style, g, length == 2).advance;
    i += length;
  }
  return x;
}

}  // namespace vx::text
