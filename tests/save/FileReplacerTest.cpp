// The file replacer under injected faults: partial writes still produce the whole
// file; a short write, a full disk or a failed rename leave the old file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/FileReplacer.h"
#include "save/SaveFiles.h"

namespace vx::platform {
namespace {

class FileReplacerTest : public ::testing::Test {
 protected:
  // Each test gets its own folder under the system temp directory and a target that already holds
  // oldBytes_, written by a replacer without faults, so the failure cases can check that those
  // 5000 bytes survive.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vx-replace-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    target_ = dir_ / "game.sd";
    ASSERT_EQ(createFileReplacer()->replace(target_, oldBytes_), 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Counts every entry in the folder, files and folders alike; after any replace only the target
  // should remain, so 1 means no temporary file was left.
  size_t filesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }

  std::filesystem::path dir_, target_;
  const std::vector<uint8_t> oldBytes_ = std::vector<uint8_t>(5000, 0x11);
  const std::vector<uint8_t> newBytes_ = std::vector<uint8_t>(9000, 0x22);
};

TEST_F(FileReplacerTest, PartialWritesStillWriteEverything) {
  WriteFaults faults;
  // With at most 7 bytes per write, the 9000 new bytes take 1286 writes (9000 / 7 rounded up), so
  // the replacer must keep writing until every byte is out.
  faults.maxBytesPerWrite = 7;
  EXPECT_EQ(createFileReplacer(faults)->replace(target_, newBytes_), 0);
  EXPECT_EQ(save::readSaveFile(target_), newBytes_);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(FileReplacerTest, FailuresLeaveTheOldFileAndNoTemporary) {
  struct Case {
    const char* what;
    WriteFaults faults;
  };
  WriteFaults shortWrite, noSpace, rename;
  // Both data faults strike inside the 9000-byte write, at 4096 and at 100 bytes; the rename fault
  // comes only after all of it is written.
  shortWrite.shortWriteAfter = 4096;
  noSpace.noSpaceAfter = 100;
  rename.failRename = true;
  const Case cases[] = {
      {"short write", shortWrite}, {"no space", noSpace}, {"failed rename", rename}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(createFileReplacer(c.faults)->replace(target_, newBytes_), 0);
    EXPECT_EQ(save::readSaveFile(target_), oldBytes_);
    EXPECT_EQ(filesInFolder(), 1u);
  }
}

TEST_F(FileReplacerTest, TheNextWriteRemovesWhatAKilledWriterLeft) {
  // Only the leftover whose name starts with the target's name is removed; another save file's
  // temporary in the same folder stays.
  std::ofstream(dir_ / "game.sd.tmp12345-0") << "half a save";
  std::ofstream(dir_ / "other.sd.tmp12345-0") << "another file's";
  EXPECT_EQ(createFileReplacer()->replace(target_, newBytes_), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game.sd.tmp12345-0"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "other.sd.tmp12345-0"));
}

}  // namespace
}  // namespace vx::platform
