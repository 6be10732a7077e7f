#include "graphics/text/FontAliases.h"

namespace vx::text {

namespace {

// The IPA families come with ./vx setup (fonts-ipafont-gothic, fonts-ipafont-mincho);
// the later candidates serve machines that have other free families instead.
constexpr FontAlias kAliases[] = {
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0, 0},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 1, 0},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 0, 0},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1, 0},
    {"ＭＳ ＵＩ Ｇｏｔｈｉｃ", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 1, 0},
    {"メイリオ", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 1, 0},
    {"Arial", {"Liberation Sans", "DejaVu Sans", "FreeSans"}, 1, 1},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", "FreeSans"}, 1, 1},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "FreeSerif"}, 1, 1},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", "FreeMono"}, 0, 1},
};

}  // namespace

std::span<const FontAlias> fontAliases() {
  return kAliases;
}

}  // namespace vx::text
