// The size at which a window shows its picture, from the game size and the target
// size (client area or monitor), for the four scaling modes (stored values):
// 0 native, 1 fit inside, 2 cover, 3 stretch. Integer arithmetic throughout.
#pragma once

namespace vx {

enum class FitKind : int { Native = 0, FittedToWidth = 1, FittedToHeight = 2, Stretched = 3 };

struct DisplayFit {
  int width = 0;
  int height = 0;
  FitKind kind = FitKind::Native;
  // Where the picture's top-left corner sits in the target (centred; negative when the
  // picture overflows the target in cover mode). Used to map the mouse.
  int offsetX = 0;
  int offsetY = 0;
};

// `desktopWidth`/`desktopHeight` of 0 skip the desktop limit (which replaces a
// picture larger than the desktop by half the desktop size, except in mode 2).
DisplayFit computeDisplayFit(int scalingMode, int gameWidth, int gameHeight, int targetWidth,
                             int targetHeight, int desktopWidth = 0, int desktopHeight = 0);

}  // namespace vx
