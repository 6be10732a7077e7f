#include "graphics/text/FontList.h"

#include <array>

namespace vx::text {

namespace {

// The preferred faces in order, code page 932: ＭＳ ゴシック, 標準ゴシック,
// ＭＳ Ｐゴシック, ＭＳ 明朝, 標準明朝.
constexpr std::array<std::string_view, 5> kPreferredFaces{
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
    "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e",
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
    "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9",
    "\x95\x57\x8f\x80\x96\xbe\x92\xa9",
};

}  // namespace

int findFace(const std::vector<FontFace>& faces, std::string_view cp932Name) {
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].name == cp932Name) return static_cast<int>(i);
  return -1;
}

int defaultFaceIndex(const std::vector<FontFace>& faces) {
  for (std::string_view name : kPreferredFaces)
    if (int i = findFace(faces, name); i >= 0) return i;
  return 0;
}

}  // namespace vx::text
