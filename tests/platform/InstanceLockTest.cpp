// Single-instance lock files and the activation socket.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/InstanceLocks.h"

namespace vx::platform::posix {
namespace {

// Gives each test its own lock directory under the system temporary folder; TearDown removes it
// again, so no lock or socket file carries over into the next test.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name go into the folder name, so two tests or two runs at once
    // never share lock files.
    directory_ =
        std::filesystem::temp_directory_path() /
        ("vx-lock-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers from an earlier crashed run, so each service starts with a directory that
    // does not exist yet.
    std::filesystem::remove_all(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_F(InstanceLockTest, SecondLockFailsWhileHeldAndSucceedsAfterRelease) {
  // Two services on one directory act as two processes that compete for the same lock files.
  InstanceLockService first(directory_.string()), second(directory_.string());
  // The engine's names: a fixed word, an executable path with ":" for "\", a game
  // directory, and names with "/" from a POSIX path.
  for (std::string name : {std::string("vextal1"), std::string("c::games:demo:vxplay.exe"),
                           std::string("C:\\games\\demo\\"), std::string(":/home/u/game/:"),
                           std::string(300, 'x') + ":tail"}) {
    // The last name is 300 characters plus a suffix, more than a plain escaped file name should
    // carry, so it checks that long names still lock.
    auto held = first.tryLock(name);
    ASSERT_NE(held, nullptr) << name;
    EXPECT_EQ(second.tryLock(name), nullptr) << name;
    // A service that already holds a name gets null on a second tryLock, just as a separate
    // service does.
    EXPECT_EQ(first.tryLock(name), nullptr) << name;  // also within one process
    // Destroying the handle is what releases the lock.
    held.reset();
    EXPECT_NE(second.tryLock(name), nullptr) << name;
  }
}

TEST_F(InstanceLockTest, DifferentNamesDoNotCollide) {
  InstanceLockService service(directory_.string());
  // ":" and "/" escape differently, so these are two locks.
  auto a = service.tryLock("a:b");
  // Both handles are kept alive together; if the two names mapped to one file, the second tryLock
  // would return null.
  auto b = service.tryLock("a/b");
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
}

TEST_F(InstanceLockTest, FileNamesAreSafeAndBounded) {
  // Each ":" becomes "%3A" between the "vx-" prefix and the ".lock" suffix.
  EXPECT_EQ(InstanceLockService::lockFileName("c::x:y.exe"), "vx-c%3A%3Ax%3Ay.exe.lock");
  // "/" becomes "%2F", so "../up" stays a single file name inside the lock directory.
  EXPECT_EQ(InstanceLockService::lockFileName("../up"), "vx-..%2Fup.lock");
  // 5000 backslashes would escape to far more than 200 characters, so long names must be
  // shortened. The next check shows that 5000 and 4999 backslashes still give different names.
  std::string longName = InstanceLockService::lockFileName(std::string(5000, '\\'));
  EXPECT_LT(longName.size(), 200u);
  EXPECT_EQ(longName.find('/'), std::string::npos);
  EXPECT_NE(InstanceLockService::lockFileName(std::string(5000, '\\')),
            InstanceLockService::lockFileName(std::string(4999, '\\')));
  // Socket names have a much tighter bound than lock file names, even for a 5000-character input.
  EXPECT_LT(InstanceLockService::socketFileName(std::string(5000, 'x')).size(), 40u);
}

TEST_F(InstanceLockTest, ActivationReachesTheHolderOnce) {
  InstanceLockService first(directory_.string()), second(directory_.string());
  // With no holder there is nothing to reach, so activation reports false.
  EXPECT_FALSE(second.activateOtherInstance("game"));  // nobody listens
  auto held = first.tryLock("game");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(second.activateOtherInstance("game"));
  EXPECT_TRUE(second.activateOtherInstance("game"));
  // The holder counts requests and resets the count: two activations give 2, and the next call
  // gives 0.
  EXPECT_EQ(first.takeActivationRequests(), 2);
  EXPECT_EQ(first.takeActivationRequests(), 0);
  held.reset();
  // Releasing the lock also stops the holder from answering activations.
  EXPECT_FALSE(second.activateOtherInstance("game"));
  // A new holder replaces the socket a crashed holder would have left behind.
  auto again = second.tryLock("game");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(first.activateOtherInstance("game"));
  EXPECT_EQ(second.takeActivationRequests(), 1);
}

// The handle is destroyed only after its service has gone.
TEST_F(InstanceLockTest, LockOutlivingItsServiceIsSafe) {
  std::unique_ptr<InstanceLock> held;
  {
    InstanceLockService service(directory_.string());
    held = service.tryLock("outlive");
    ASSERT_NE(held, nullptr);
  }
  held.reset();
  InstanceLockService later(directory_.string());
  // A new service gets the lock, so the late release really freed it.
  EXPECT_NE(later.tryLock("outlive"), nullptr);
}

// A regular file is passed where the lock directory should be.
TEST_F(InstanceLockTest, UnusableDirectoryRefusesTheLock) {
  std::filesystem::create_directories(directory_);
  std::filesystem::path file = directory_ / "plain-file";
  { std::ofstream(file.string()) << "x"; }
  InstanceLockService service(file.string());
  // tryLock reports the failure as null instead of throwing.
  EXPECT_EQ(service.tryLock("x"), nullptr);
}

}  // namespace
}  // namespace vx::platform::posix
