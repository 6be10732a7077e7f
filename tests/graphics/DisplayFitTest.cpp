// The four scaling modes of a window's picture.
#include <gtest/gtest.h>

#include "graphics/DisplayFit.h"

namespace vx {
namespace {

struct FitCase {
  int mode, gw, gh, tw, th;
  int width, height;
  FitKind kind;
  int offsetX, offsetY;
};

constexpr FitCase kCases[] = {
    {0, 800, 600, 1920, 1080, 800, 600, FitKind::Native, 560, 240},
    // A wider monitor: fit inside follows the height and pillar-boxes.
    {1, 800, 600, 1920, 1080, 1440, 1080, FitKind::FittedToHeight, 240, 0},
    // A taller target: fit inside follows the width and letter-boxes.
    {1, 800, 600, 1000, 1000, 1000, 750, FitKind::FittedToWidth, 0, 125},
    // Cover takes the other choice and overflows.
    {2, 800, 600, 1920, 1080, 1920, 1440, FitKind::FittedToWidth, 0, -180},
    {2, 800, 600, 1000, 1000, 1333, 1000, FitKind::FittedToHeight, -166, 0},
    {3, 800, 600, 1920, 1080, 1920, 1080, FitKind::Stretched, 0, 0},
    {1, 1280, 720, 1280, 720, 1280, 720, FitKind::FittedToHeight, 0, 0},
};

TEST(DisplayFit, ScalingModes) {
  for (const auto& c : kCases) {
    const DisplayFit f = computeDisplayFit(c.mode, c.gw, c.gh, c.tw, c.th);
    EXPECT_EQ(f.width, c.width) << "mode " << c.mode << " target " << c.tw << "x" << c.th;
    EXPECT_EQ(f.height, c.height) << "mode " << c.mode;
    EXPECT_EQ(f.kind, c.kind) << "mode " << c.mode;
    EXPECT_EQ(f.offsetX, c.offsetX) << "mode " << c.mode;
    EXPECT_EQ(f.offsetY, c.offsetY) << "mode " << c.mode;
  }
}

TEST(DisplayFit, LargerThanTheDesktopBecomesHalfTheDesktopExceptInCover) {
  const DisplayFit native = computeDisplayFit(0, 2560, 1440, 1920, 1080, 1920, 1080);
  EXPECT_EQ(native.width, 960);
  EXPECT_EQ(native.height, 540);
  const DisplayFit cover = computeDisplayFit(2, 800, 600, 1920, 1080, 1920, 1080);
  EXPECT_EQ(cover.height, 1440);
}

}  // namespace
}  // namespace vx
