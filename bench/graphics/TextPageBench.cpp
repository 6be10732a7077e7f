// A page of Japanese text drawn into a 1280 x 720 layer: 400 characters at size 24
// with anti-alias, from a cold glyph cache (every distinct character rendered) and a
// warm one, beside FreeType rendering the same distinct glyphs alone (monochrome at
// the four-times size the anti-alias renders at).
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>
#include <vector>

#include "base/ShiftJis.h"
#include "graphics/text/FontList.h"
#include "graphics/text/TextSystem.h"

namespace {

constexpr int kPageCharacters = 400;
constexpr int kSize = 24;
// Eight lines of 50 characters fill the 400-character page.
constexpr int kLineCharacters = 50;

// 400 characters of ordinary Japanese prose, in lines of 50 characters, CP932.
const std::vector<std::string>& pageLines() {
  // The lambda runs once, and every later call returns the same lines.
  static const std::vector<std::string> lines = [] {
    // If the conversion fails, the prose is empty. The loop then never runs and the page is a
    // single empty line.
    const std::string prose = vx::sjis::fromUtf8(
                                  "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ"
                                  "。何でも薄暗いじめじめした所で"
                                  "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人"
                                  "間というものを見た。しかもあとで"
                                  "聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この"
                                  "書生というのは時々我々を捕えて煮て"
                                  "食うという話である。しかしその当時は何という考もなかったから別段"
                                  "恐しいとも思わなかった。")
                                  .value_or("");
    std::vector<std::string> out(1);
    size_t at = 0;
    for (int i = 0; i < kPageCharacters && !prose.empty(); ++i) {
      // Wrapping back to the start repeats the prose until 400 characters are taken.
      if (at >= prose.size()) at = 0;
      const size_t n = vx::sjis::charLength(prose, at);
      // The test is on bytes. Two-byte characters give 50 per line, while single-byte ones would
      // pack more into each line.
      if (out.back().size() >= 2 * kLineCharacters) out.emplace_back();
      out.back() += prose.substr(at, n);
      at += n;
    }
    return out;
  }();
  return lines;
}

struct Page {
  vx::text::TextSystem text;
  vx::text::TextStyle style;
  std::unique_ptr<vx::LayerSurface> layer = vx::LayerSurface::allocate(1280, 720, "page");

  Page() {
    // Starts from text slot 0's style and overrides only size, line height and anti-alias.
    style = text.slot(0);
    style.size = kSize;
    style.lineHeight = kSize;
    style.antialias = 1;
  }
  void draw() {
    // Lines start at x 8, y 8 and step 32 pixels, so the eighth line sits at y = 8 + 7 × 32 = 232.
    int64_t y = 8;
    for (const std::string& line : pageLines()) {
      text.draw(*layer, style, line, 8, y, 0);
      y += 32;
    }
  }
};

void textPageCold(benchmark::State& state) {
  Page page;
  page.style.cellFill = state.range(0);
  // Loads the fonts before timing, so the cold runs measure glyph rendering and drawing, not font
  // loading.
  page.draw();  // loads the fonts once
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the cache with the timer paused makes every distinct character render again inside
    // the timed draw.
    page.text.clearGlyphCache();
    state.ResumeTiming();
    page.draw();
  }
  state.SetItemsProcessed(state.iterations() * kPageCharacters);
}
BENCHMARK(textPageCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void textPageWarm(benchmark::State& state) {
  Page page;
  page.style.cellFill = state.range(0);
  // This untimed draw fills the glyph cache, so each timed draw finds every glyph already
  // rendered.
  page.draw();
  for (auto _ : state) page.draw();
  state.SetItemsProcessed(state.iterations() * kPageCharacters);
}
BENCHMARK(textPageWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// FreeType alone: the page's distinct characters rendered in monochrome at 4 x 24
// pixels from the face that stands for "ＭＳ ゴシック".
void freeTypeAlone(benchmark::State& state) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // fontconfig resolves the name pattern to a font file path, which FreeType then opens.
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  if (FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face) != 0) {
    state.SkipWithError("no IPAGothic");
    return;
  }
  std::set<char32_t> distinct;
  for (const std::string& line : pageLines()) {
    const std::string utf8 = vx::sjis::toUtf8(line).value_or("");
    for (size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      // The length comes from the lead byte: below 0x80 is one byte, below 0xE0 two, below 0xF0
      // three, otherwise four.
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // The mask keeps only the lead byte's payload bits. For a lead byte 0xE3, n is 3, 0xFF >> 4
      // = 0x0F, and the start value is 3.
      char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      // The set removes duplicates, so each character is rendered once per iteration.
      distinct.insert(c);
      i += static_cast<size_t>(n);
    }
  }
  // A cell height of 4 × 24 × 64 = 6144 in 26.6 fixed point is 96 pixels, four times the page's
  // size.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, 4 * kSize * 64, 0, 0};
  FT_Request_Size(face, &request);
  for (auto _ : state) {
    for (char32_t c : distinct) {
      FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_TARGET_MONO);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  // The counter reports how many distinct glyphs each iteration rendered.
  state.counters["glyphs"] = static_cast<double>(distinct.size());
  // Resources are released in the reverse order of creation.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
}
BENCHMARK(freeTypeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
