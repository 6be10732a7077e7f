// Development mode: a folder of sources starts through the compiler link (vxtool as
// a child process), compile errors reach the error dialog with their file and line,
// and Edit opens the failing script there in the configured editor.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class DevelopmentMode : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vx-devmode-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "game");
    // The fake editor, named as an editor of the table so that it gets the line too,
    // writes its arguments, one per line, beside the game.
    fs::create_directories(root_ / "bin");
    write(root_ / "bin" / "kate", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                      (root_ / "editor-arguments.txt").string() + ".part\"\nmv \"" +
                                      (root_ / "editor-arguments.txt").string() + ".part\" \"" +
                                      (root_ / "editor-arguments.txt").string() + "\"\n");
    fs::permissions(root_ / "bin" / "kate", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  void writeGame(const std::string& script) {
    write(root_ / "game" / "game.cfg",
          "title = dev\ntitle_code = DEVMODE\nwidth = 160\n"
          "height = 120\ndebug = 1\neditor = " +
              (root_ / "bin" / "kate").string() + "\n");
    write(root_ / "game" / "main.vxs", script);
  }

  // Starts the folder headless (Edit is the dialog's answer) and runs three frames.
  StartupResult start(std::string compiler = VX_BINARY_DIR "/vxtool") {
    platform::HeadlessOptions headless;
    headless.boxLog = [this](std::string_view line) { boxes_ += std::string(line) + "\n"; };
    headless.errorDialogAnswer = platform::ErrorDialogChoice::Edit;
    auto platform = platform::createHeadlessPlatform(headless);
    Engine engine(*platform);
    engine.messages.onReport = [this](int number, std::string_view) {
      reported_.push_back(number);
    };
    PlayerOptions options;
    options.gameDirectory = (root_ / "game").string();
    options.development.compiler = compiler;
    setUpProcess(engine, options);
    InstanceLocks locks;
    locks.keyB = "vxtest-devmode-" + std::to_string(std::random_device{}());
    StartupResult result = initialise(engine, locks);
    message_ = sjis::toUtf8Lossy(engine.messages.lastMessage());
    caption_ = engine.messages.caption;
    active_ = engine.development.active;
    if (result == StartupResult::Run) {
      for (int i = 0; i < 3; ++i) runFrame(engine);
      result_ = engine.script.readInteger(1000, 0);
    }
    shutdown(engine);
    return result;
  }

  // The fake editor runs on its own; its record appears whole (it is renamed into place).
  std::vector<std::string> editorArguments() {
    const fs::path record = root_ / "editor-arguments.txt";
    for (int i = 0; i < 1000 && !fs::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path root_;
  std::string boxes_, message_, caption_;
  std::vector<int> reported_;
  bool active_ = false;
  int64_t result_ = -1;
};

TEST_F(DevelopmentMode, AFolderOfSourcesStartsWithoutAManualCompile) {
  writeGame("global int answer\n*SYSTEM_START\nanswer = 42\nloop\n  WAIT 1\nend\n");
  ASSERT_EQ(start(), StartupResult::Run) << message_ << boxes_;
  EXPECT_TRUE(active_);
  EXPECT_EQ(result_, 42);
  EXPECT_TRUE(reported_.empty());
  // The compiled files stayed in memory: nothing was written into the folder.
  EXPECT_FALSE(fs::exists(root_ / "game" / "vxbin"));
}

TEST_F(DevelopmentMode, ACompileErrorShowsItsFileAndLineAndEditOpensItThere) {
  writeGame("*SYSTEM_START\nWAIT 1\ngoto *nowhere\n");
  EXPECT_EQ(start(), StartupResult::Stop);
  EXPECT_EQ(reported_, std::vector<int>{msg::kScriptsDidNotCompile});
  EXPECT_NE(message_.find("main.vxs"), std::string::npos) << message_;
  EXPECT_NE(message_.find("3 行目"), std::string::npos) << message_;
  const fs::path script = fs::canonical(root_ / "game" / "main.vxs");
  EXPECT_EQ(editorArguments(), (std::vector<std::string>{"--line", "3", script.string()}));
}

TEST_F(DevelopmentMode, ARunTimeErrorOpensTheFailingLine) {
  writeGame("global int cells[2]\n*SYSTEM_START\nWAIT 1\n\ncells[5] = 1\nWAIT 1\n");
  ASSERT_EQ(start(), StartupResult::Run) << message_ << boxes_;
  EXPECT_EQ(reported_, std::vector<int>{msg::kIndexOutOfRange});
  const fs::path script = fs::canonical(root_ / "game" / "main.vxs");
  EXPECT_EQ(editorArguments(), (std::vector<std::string>{"--line", "5", script.string()}));
}

TEST_F(DevelopmentMode, AMissingCompilerIsTheLicenceNotice) {
  writeGame("*SYSTEM_START\nWAIT 1\n");
  EXPECT_EQ(start((root_ / "no-such-vxtool").string()), StartupResult::Stop);
  EXPECT_EQ(reported_, std::vector<int>{msg::kLicenceNotice});
  EXPECT_EQ(caption_, "License Information");
  EXPECT_FALSE(active_);
}

TEST_F(DevelopmentMode, ACompilerThatEndsWithoutAnAnswerIsNamedWithItsExitStatus) {
  writeGame("*SYSTEM_START\nWAIT 1\n");
  EXPECT_EQ(start("/bin/false"), StartupResult::Stop);
  EXPECT_NE(boxes_.find("終了コード 1"), std::string::npos) << boxes_;
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
}  // namespace vx
