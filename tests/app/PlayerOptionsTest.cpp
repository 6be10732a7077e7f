// The player's command line: paths are tied to the directory the command was run
// from, since start-up later makes the game directory current.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/PlayerOptions.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(PlayerOptions, RelativePathsAreTakenFromWhereTheCommandRan) {
  std::string error;
  auto options = parsePlayerOptions({"--capture", "12:shots/frame.png", "--input", "keys.txt",
                                     "--audio-out", "out.wav", "--capture", "3:/tmp/abs.png"},
                                    error);
  ASSERT_TRUE(options) << error;
  const fs::path here = fs::current_path();
  ASSERT_EQ(options->captures.size(), 2u);
  EXPECT_EQ(options->captures[0].frame, 12u);
  EXPECT_EQ(fs::path(options->captures[0].path), here / "shots/frame.png");
  EXPECT_EQ(options->captures[1].path, "/tmp/abs.png");
  EXPECT_EQ(fs::path(options->inputScript), here / "keys.txt");
  EXPECT_EQ(fs::path(options->audioOut), here / "out.wav");
}

}  // namespace
}  // namespace vx
