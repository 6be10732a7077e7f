#include "graphics/text/SystemGlyphSource.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/ShiftJis.h"
#include "graphics/text/FontAliases.h"

namespace vx::text {

namespace {

// Code page 932 characters to Unicode code points, one character at a time: the
// engine's texts stay CP932 up to this edge.
class CharacterConverter {
 public:
  // A failed iconv_open leaves cd_ as (iconv_t)-1, so every later conversion returns none instead
  // of the constructor failing.
  CharacterConverter() : cd_(iconv_open("UTF-32LE", "CP932")) {}
  ~CharacterConverter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  CharacterConverter(const CharacterConverter&) = delete;
  CharacterConverter& operator=(const CharacterConverter&) = delete;

  std::optional<char32_t> toUnicode(uint16_t code) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[2];
    size_t inLeft = 0;
    // Codes above 0xFF are two bytes, lead byte first: 0x82A0 goes in as 0x82, 0xA0. A lone byte
    // goes in by itself.
    if (code > 0xFF) in[inLeft++] = static_cast<char>(code >> 8);
    in[inLeft++] = static_cast<char>(code & 0xFF);
    unsigned char out[8];
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // Resets the converter's shift state, so a failed or partial conversion of an earlier
    // character cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Success needs exactly one 4-byte UTF-32 unit in the 8-byte buffer. An incomplete lead byte,
    // an unmapped code or two code points all give none.
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 4)
      return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                 static_cast<uint32_t>(out[3]) << 24);
  }

 private:
  iconv_t cd_;
};

// One installed family as fontconfig lists it: the file of its regular style.
struct Family {
  std::string file;
  int index = 0;
  bool fixedPitch = false;
  bool japanese = false;
  // Starts far above any real score, so the first style seen always takes the family's file.
  int styleScore = 1 << 30;  // how far the chosen file is from the regular style
};

struct FaceFile {
  std::string file;
  int index = 0;
  // Orders by file path, then face index, so the opened-face map can key on both.
  bool operator<(const FaceFile& o) const {
    return file != o.file ? file < o.file : index < o.index;
  }
};

// Returns empty when the pattern lacks the object; faces() skips a family name that comes back
// empty.
std::string stringOf(FcPattern* p, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  return FcPatternGetString(p, object, n, &value) == FcResultMatch
             ? reinterpret_cast<const char*>(value)
             : "";
}

// The result code is ignored, and value starts as fallback for objects the pattern lacks.
int intOf(FcPattern* p, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(p, object, 0, &value);
  return value;
}

class SystemGlyphSource final : public GlyphSource {
 public:
  SystemGlyphSource(FcConfig* config, FT_Library library) : config_(config), library_(library) {}
  // The source owns the configuration and library that makeSystemGlyphSource hands in. Faces are
  // closed before the library is freed, and sorted sets are destroyed before the configuration.
  ~SystemGlyphSource() override {
    for (auto& [file, face] : openFaces_)
      if (face) FT_Done_Face(face);
    for (auto& [face, set] : fallbackSets_)
      if (set) FcFontSetDestroy(set);
    FT_Done_FreeType(library_);
    FcConfigDestroy(config_);
  }

  std::vector<FontFace> faces() override;
  GlyphOutcome draw(int face, uint16_t code, int height, bool bold, CellBitmap& cell) override;

 private:
  FT_Face open(const FaceFile& f);
  // Sets the face's cell height unless it has it already (a size change runs the
  // face's hinting set-up, which costs as much as a glyph).
  bool setHeight(FT_Face face, int height);
  // A face file holding the code point, searched in fontconfig's order of faces
  // closest to the list face; none when no installed face has it.
  std::optional<FaceFile> fallback(int face, char32_t point);
  void blit(const FT_Bitmap& bitmap, int left, int top, CellBitmap& cell);

  FcConfig* config_;
  FT_Library library_;
  CharacterConverter converter_;
  std::vector<FaceFile> listFiles_;        // per list entry
  std::vector<std::string> listFamilies_;  // per list entry, UTF-8
  // A failed open is kept as null, so the same file is not tried again.
  std::map<FaceFile, FT_Face> openFaces_;
  // The cell height each face is set to; 0 means unknown or a failed request.
  std::map<FT_Face, int> faceHeights_;
  std::unordered_map<int, FcFontSet*> fallbackSets_;
  // Holds every answer per list face and code point, including none, so each search runs only
  // once.
  std::map<std::pair<int, char32_t>, std::optional<FaceFile>> fallbacks_;
};

std::vector<FontFace> SystemGlyphSource::faces() {
  // std::map keeps the families sorted by UTF-8 name, which is the order they are listed in after
  // the aliases.
  std::map<std::string, Family> families;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_SPACING, FC_LANG,
                                          FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_OUTLINE, nullptr);
  FcFontSet* set = FcFontList(config_, all, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  // Each style of a family arrives as its own pattern, and all styles merge into one Family entry.
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcBool outline = FcTrue;
    FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
    const std::string name = stringOf(p, FC_FAMILY);
    // Bitmap-only fonts and nameless patterns are skipped; a pattern without the outline object
    // counts as outline.
    if (name.empty() || !outline) continue;
    Family& family = families[name];
    // Measures distance from regular, upright, normal width. Regular scores 0, bold (weight 200)
    // scores 120 and italic (slant 100) scores 1000, so an upright bold beats any italic.
    const int score = std::abs(intOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
                      intOf(p, FC_SLANT, FC_SLANT_ROMAN) * 10 +
                      std::abs(intOf(p, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL);
    if (score < family.styleScore) {
      family.styleScore = score;
      family.file = stringOf(p, FC_FILE);
      family.index = intOf(p, FC_INDEX, 0);
    }
    const int spacing = intOf(p, FC_SPACING, FC_PROPORTIONAL);
    // Any fixed-width style marks the whole family as fixed pitch.
    family.fixedPitch =
        family.fixedPitch || spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
    FcLangSet* langs = nullptr;
    // Any style that supports Japanese marks the whole family as Japanese.
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
      family.japanese = true;
  }
  if (set) FcFontSetDestroy(set);

  std::vector<FontFace> list;
  auto add = [&](const std::string& utf8Name, const std::string& familyName, const Family& family,
                 uint8_t pitch, uint8_t script) {
    // Names with no code page 932 form are dropped before anything is pushed, so list, listFiles_
    // and listFamilies_ keep the same indices.
    std::optional<std::string> name = sjis::fromUtf8(utf8Name);
    if (!name) return;
    list.push_back({std::move(*name), script, pitch});
    listFiles_.push_back({family.file, family.index});
    listFamilies_.push_back(familyName);
  };
  for (const FontAlias& alias : fontAliases()) {
    for (std::string_view standIn : alias.standIns) {
      auto it = families.find(std::string(standIn));
      if (it == families.end()) continue;
      add(std::string(alias.windowsName), it->first, it->second, alias.pitch, alias.script);
      break;
    }
  }
  for (const auto& [name, family] : families)
    add(name, name, family, family.fixedPitch ? 0 : 1, family.japanese ? 0 : 1);
  return list;
}

FT_Face SystemGlyphSource::open(const FaceFile& f) {
  // Only a fresh map entry opens the file; later calls return the cached face or the cached null.
  auto [it, fresh] = openFaces_.try_emplace(f, nullptr);
  if (fresh && FT_New_Face(library_, f.file.c_str(), f.index, &it->second) != 0)
    it->second = nullptr;
  return it->second;
}

// The height is the whole character cell, ascent plus descent, as Windows fonts take a
// positive height.
bool SystemGlyphSource::setHeight(FT_Face face, int height) {
  // operator[] starts an unseen face at 0, which no valid height equals, so the first call always
  // requests a size.
  int& current = faceHeights_[face];
  if (current == height) return true;
  // A cell-height request in 26.6 fixed point, so height 16 becomes 1024. Width 0 takes the
  // height, and zero resolutions make the values pixels.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(height) * 64, 0, 0};
  if (FT_Request_Size(face, &request) != 0) {
    // Forgetting the height makes the next call try again.
    current = 0;
    return false;
  }
  current = height;
  return true;
}

std::optional<FaceFile> SystemGlyphSource::fallback(int face, char32_t point) {
  auto [it, fresh] = fallbacks_.try_emplace({face, point});
  if (!fresh) return it->second;
  auto [setIt, made] = fallbackSets_.try_emplace(face, nullptr);
  if (made) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(listFamilies_[face].c_str()));
    FcPatternAddBool(p, FC_OUTLINE, FcTrue);
    // The pattern goes through the configuration's substitutions and defaults before sorting, as
    // fontconfig expects.
    FcConfigSubstitute(config_, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    // Passing trim false keeps every matching face in the set. A failed sort leaves null, and
    // every later search for this list face then finds nothing.
    setIt->second = FcFontSort(config_, p, FcFalse, nullptr, &result);
    FcPatternDestroy(p);
  }
  FcFontSet* sorted = setIt->second;
  // The first face in fontconfig's order whose character set holds the point is kept as the
  // answer.
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, point))
      continue;
    it->second =
        FaceFile{stringOf(sorted->fonts[i], FC_FILE), intOf(sorted->fonts[i], FC_INDEX, 0)};
    break;
  }
  return it->second;
}

void SystemGlyphSource::blit(const FT_Bitmap& bitmap, int left, int top, CellBitmap& cell) {
  const int side = cell.side();
  // Source rows lying above or below the cell are skipped. Mono bitmaps hold one bit per pixel,
  // high bit leftmost like the cell, with rows pitch bytes apart.
  for (unsigned r = 0; r < bitmap.rows; ++r) {
    const int y = top + static_cast<int>(r);
    if (y < 0 || y >= side) continue;
    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
    uint8_t* dst = cell.row(y);
    if (left >= 0) {
      // Whole bytes shifted into place; bits past the cell's right edge are dropped.
      const int shift = left & 7;
      const size_t first = static_cast<size_t>(left) >> 3;
      for (unsigned b = 0; b < (bitmap.width + 7) / 8; ++b) {
        const size_t at = first + b;
        if (at >= cell.rowBytes()) break;
        dst[at] |= static_cast<uint8_t>(src[b] >> shift);
        if (shift && at + 1 < cell.rowBytes())
          dst[at + 1] |= static_cast<uint8_t>(src[b] << (8 - shift));
      }
    } else {
      // A glyph that starts left of the cell is copied pixel by pixel, and columns before 0 are
      // dropped.
      for (unsigned c = 0; c < bitmap.width; ++c) {
        const int x = left + static_cast<int>(c);
        if (x >= 0 && x < side && (src[c >> 3] >> (7 - (c & 7)) & 1)) cell.set(x, y);
      }
    }
  }
}

GlyphOutcome SystemGlyphSource::draw(int face, uint16_t code, int height, bool bold,
                                     CellBitmap& cell) {
  // A bad list index or a non-positive height counts as a font failure, not as a missing
  // character.
  if (face < 0 || static_cast<size_t>(face) >= listFiles_.size() || height <= 0)
    return GlyphOutcome::FontFailed;
  FT_Face ft = open(listFiles_[face]);
  if (!ft) return GlyphOutcome::FontFailed;
  const std::optional<char32_t> point = converter_.toUnicode(code);
  if (!point) return GlyphOutcome::NoFace;
  // Glyph index 0 means the face lacks the character, so the fallback search runs.
  FT_UInt index = FT_Get_Char_Index(ft, *point);
  if (index == 0) {
    const std::optional<FaceFile> other = fallback(face, *point);
    if (!other) return GlyphOutcome::NoFace;
    ft = open(*other);
    if (!ft) return GlyphOutcome::NoFace;
    index = FT_Get_Char_Index(ft, *point);
    if (index == 0) return GlyphOutcome::NoFace;
  }
  // The height is set on whichever face will draw, the list face or its fallback. The per-face
  // cache skips resizing when draws repeat the same face and height.
  if (!setHeight(ft, height)) return GlyphOutcome::FontFailed;
  // A glyph that fails to load or render leaves the cell empty but still counts as drawn.
  if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_MONO) != 0) return GlyphOutcome::Drawn;
  if (bold) FT_GlyphSlot_Embolden(ft->glyph);
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) != 0) return GlyphOutcome::Drawn;
  // The 26.6 ascender is rounded to the nearest pixel and used as the baseline row. Example: with
  // ascent 14 and bitmap_top 10, the glyph's first row lands on cell row 4.
  const int ascent = static_cast<int>((ft->size->metrics.ascender + 32) >> 6);
  blit(ft->glyph->bitmap, ft->glyph->bitmap_left, ascent - ft->glyph->bitmap_top, cell);
  return GlyphOutcome::Drawn;
}

}  // namespace

std::unique_ptr<GlyphSource> makeSystemGlyphSource() {
  // If either library fails to start, whatever was made is released and null is returned; on
  // success both handles pass to the source's destructor.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return std::make_unique<SystemGlyphSource>(config, library);
}

}  // namespace vx::text
