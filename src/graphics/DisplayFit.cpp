/*
 * Computes the picture size and centring offset for one scaling mode by integer
 * cross-multiplication of the game and target sizes, then applies the optional desktop limit.
 */
#include "graphics/DisplayFit.h"

#include <cstdint>

namespace vx {

DisplayFit computeDisplayFit(int mode, int gw, int gh, int tw, int th, int desktopWidth,
                             int desktopHeight) {
  DisplayFit fit;
  if (gw <= 0 || gh <= 0 || tw <= 0 || th <= 0) mode = 0;  // nothing to fit against
  // The 64-bit products keep large sizes from overflowing. For example, a 640x480 game in a
  // 1920x1080 target gives 1440 for both values, so that target counts as wider.
  const int64_t heightAtTargetWidth = gw > 0 ? int64_t{gh} * tw / gw : 0;
  const int64_t widthAtTargetHeight = gh > 0 ? int64_t{gw} * th / gh : 0;
  // The target is relatively wider than the game: fitting inside follows the height.
  const bool targetWider = th <= heightAtTargetWidth;
  auto byHeight = [&] {
    fit.width = static_cast<int>(widthAtTargetHeight);
    fit.height = th;
    fit.kind = FitKind::FittedToHeight;
  };
  auto byWidth = [&] {
    fit.width = tw;
    fit.height = static_cast<int>(heightAtTargetWidth);
    fit.kind = FitKind::FittedToWidth;
  };
  // Mode 1 takes the smaller fit (1440x1080 in the example above). Mode 2 takes the larger one
  // (1920x1440, with offsetY -180).
  switch (mode) {
    case 1:
      targetWider ? byHeight() : byWidth();
      break;
    case 2:
      targetWider ? byWidth() : byHeight();
      break;
    case 3:
      fit.width = tw;
      fit.height = th;
      fit.kind = FitKind::Stretched;
      break;
    default:
      fit.width = gw;
      fit.height = gh;
      fit.kind = FitKind::Native;
      break;
  }
  // Mode 2 is exempt because cover mode overflows the target on purpose.
  if (mode != 2 && desktopWidth > 0 && desktopHeight > 0 &&
      (fit.width > desktopWidth || fit.height > desktopHeight)) {
    fit.width = desktopWidth / 2;
    fit.height = desktopHeight / 2;
  }
  fit.offsetX = (tw - fit.width) / 2;
  fit.offsetY = (th - fit.height) / 2;
  return fit;
}

}  // namespace vx
