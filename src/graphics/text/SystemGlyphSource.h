// The glyph source of the installed fonts: fontconfig lists the families and finds a
// face for a character the chosen one lacks, FreeType renders glyphs in monochrome.
#pragma once

#include <memory>

#include "graphics/text/GlyphSource.h"

namespace vx::text {

// Null when fontconfig or FreeType cannot start (the font list is then empty).
std::unique_ptr<GlyphSource> makeSystemGlyphSource();

}  // namespace vx::text
