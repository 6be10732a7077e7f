// Starting programs with an argument vector.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Starts `sh -c` with the script, which first writes its process id into a named pipe;
// returns that id. The pipe is read to its end, that is until the child has closed
// it, so the next child's writes cannot meet this reader. Then waitid with WNOWAIT
// below waits for the child to end without collecting it.
pid_t startReportingPid(ProcessLauncher& launcher, const std::filesystem::path& fifo,
                        const std::string& then, std::unique_ptr<ChildProcess>* keep) {
  auto child =
      launcher.start("/bin/sh", {"-c", "echo $$ > \"$1\"; " + then, "sh", fifo.string()}, {});
  if (!child) return -1;
  std::ifstream in(fifo);  // blocks until the child opens its end
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (keep) *keep = std::move(child);
  // A dropped handle leaves the program to the launcher.
  return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
}

// Waits until the child has ended, leaving it to be collected (a zombie until then).
bool awaitEndUncollected(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0;
}

// True when the process is no child of ours any more: someone collected it.
bool collected(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 &&
         errno == ECHILD;
}

TEST(ProcessLauncher, DroppedHandlesAreReaped) {
  const auto directory = std::filesystem::temp_directory_path() /
                         ("vx-reap-" + std::to_string(::getpid()) + "-" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(directory);
  const auto fifo = directory / "pid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ProcessLauncher launcher;

  // A program whose handle is kept and one whose handle is dropped at once, both ended
  // and not yet collected when the launcher reaps.
  std::unique_ptr<ChildProcess> kept;
  const pid_t keptPid = startReportingPid(launcher, fifo, "exit 7", &kept);
  ASSERT_GT(keptPid, 0);
  const pid_t droppedPid = startReportingPid(launcher, fifo, "exit 0", nullptr);
  ASSERT_GT(droppedPid, 0);
  ASSERT_TRUE(awaitEndUncollected(keptPid));
  ASSERT_TRUE(awaitEndUncollected(droppedPid));
  EXPECT_FALSE(collected(droppedPid));

  launcher.reapFinished();
  EXPECT_TRUE(collected(droppedPid)) << "the dropped program is left a zombie";
  // The kept one is still its handle's to collect, with its own exit status.
  EXPECT_FALSE(collected(keptPid));
  EXPECT_EQ(kept->wait(), 7);
  EXPECT_TRUE(collected(keptPid));
  std::filesystem::remove_all(directory);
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
