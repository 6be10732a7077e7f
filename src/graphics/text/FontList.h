// The font list scripts choose faces from, and the rule that picks every slot's
// default face.
#pragma once

#include <string_view>
#include <vector>

#include "graphics/text/GlyphSource.h"

namespace vx::text {

// The default face: "ＭＳ ゴシック" when listed; otherwise the first listed of
// "標準ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "標準明朝"; otherwise the first
// face (0 also for an empty list).
int defaultFaceIndex(const std::vector<FontFace>& faces);

// The list position of a face name (exact bytes), or -1.
int findFace(const std::vector<FontFace>& faces, std::string_view cp932Name);

}  // namespace vx::text
