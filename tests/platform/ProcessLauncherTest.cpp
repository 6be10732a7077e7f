// Starting programs with an argument vector.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/posix/ProcessLauncher.h"

namespace vx::platform::posix {
namespace {

TEST(ProcessLauncher, StartsRealProgramsAndReportsExitStatus) {
  ProcessLauncher launcher;
  auto ok = launcher.start("/bin/true", {}, {});
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->wait(), 0);
  EXPECT_FALSE(ok->running());
  auto fails = launcher.start("false", {}, {});  // found through PATH
  ASSERT_NE(fails, nullptr);
  EXPECT_EQ(fails->wait(), 1);
}

TEST(ProcessLauncher, MissingProgramOrDirectoryCannotStart) {
  ProcessLauncher launcher;
  EXPECT_FALSE(launcher.spawn("/nonexistent/vx-no-such-program", {}, {}));
  EXPECT_FALSE(launcher.spawn("vx-no-such-program-in-path", {}, {}));
  EXPECT_FALSE(launcher.spawn("", {}, {}));
  EXPECT_FALSE(launcher.spawn("/bin/true", {}, "/nonexistent/vx-dir"));
}

TEST(ProcessLauncher, ArgumentsAreNotInterpretedByAShell) {
  auto directory =
      std::filesystem::temp_directory_path() /
      ("vx-spawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(directory);
  ProcessLauncher launcher;
  // printf gets "$HOME; x" as one literal argument; the working directory is applied.
  auto child = launcher.start("/bin/sh", {"-c", "printf '%s' \"$1\" > out.txt", "sh", "$HOME; x"},
                              directory.string());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->wait(), 0);
  std::ifstream out(directory / "out.txt");
  std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "$HOME; x");
  std::filesystem::remove_all(directory);
}

TEST(ProcessLauncher, DroppedHandlesAreReaped) {
  ProcessLauncher launcher;
  EXPECT_TRUE(launcher.spawn("/bin/true", {}, {}));
  auto child = launcher.start("/bin/true", {}, {});
  ASSERT_NE(child, nullptr);
  child->wait();
  launcher.reapFinished();  // must not block or disturb waited children
  SUCCEED();
}

TEST(ProcessLauncher, PlatformSpawnUsesIt) {
  auto platform = createHeadlessPlatform();
  EXPECT_TRUE(platform->spawn("/bin/true", {}));
  EXPECT_FALSE(platform->spawn("/nonexistent/program", {}));
  auto child = platform->startProcess("/bin/sh", {"-c", "exit 3"});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->wait(), 3);
}

}  // namespace
}  // namespace vx::platform::posix
