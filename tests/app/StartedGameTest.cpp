// Games started the way the player starts them: `vxtool compile -o game.vpf` into an
// empty folder, then start-up and a few frames headless. The title code comes from
// the archive (a loose "vxtitle.txt" overrides it, and scripts made for another code
// say so), and start-up hands scripts the start time and the debug switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "vxtool/ToolCommands.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class StartedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("vx-started-game-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "src");
    fs::create_directories(root_ / "game");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Compiles the script (its first global is read back by result()) into the game
  // folder's only file, game.vpf.
  void compile(const std::string& script, const std::string& extraConfig = "") {
    write(root_ / "src" / "game.cfg",
          "title = started\ntitle_code = ALONE7\nwidth = 160\nheight = 120\n" + extraConfig);
    write(root_ / "src" / "main.vxs", script);
    ASSERT_EQ(tool::runTool({"compile", (root_ / "src").string(), "-o",
                             (root_ / "game" / "game.vpf").string()}),
              0);
  }

  // Starts the game folder headless and runs three frames when it starts.
  StartupResult start() {
    platform::HeadlessOptions headless;
    headless.boxLog = [](std::string_view) {};
    auto platform = platform::createHeadlessPlatform(headless);
    Engine engine(*platform);
    PlayerOptions options;
    options.gameDirectory = (root_ / "game").string();
    setUpProcess(engine, options);
    InstanceLocks locks;
    locks.keyB = "vxtest-started-game-" + std::to_string(std::random_device{}());
    StartupResult result = initialise(engine, locks);
    message_ = sjis::toUtf8Lossy(engine.messages.lastMessage());
    if (result == StartupResult::Run) {
      for (int i = 0; i < 3; ++i) runFrame(engine);
      result_ = engine.script.readInteger(1000, 0);
      startYear_ = engine.process.startTime[0];
    }
    shutdown(engine);
    return result;
  }

  fs::path root_;
  std::string message_;
  int64_t result_ = -1;
  int64_t startYear_ = 0;
};

TEST_F(StartedGame, AnArchiveAloneInAFolderPlaysAndSeesItsStartTime) {
  compile("global int year\n*SYSTEM_START\nyear = DATE_TIME[8]\nloop\n  WAIT 1\nend\n");
  ASSERT_EQ(std::distance(fs::directory_iterator(root_ / "game"), fs::directory_iterator()), 1);
  ASSERT_EQ(start(), StartupResult::Run) << message_;
  EXPECT_GT(startYear_, 1970);
  EXPECT_EQ(result_, startYear_);
}

TEST_F(StartedGame, ALooseTitleFileOverridesAndAMismatchNamesBothCodes) {
  compile("*SYSTEM_START\nWAIT 1\n");
  write(root_ / "game" / "vxtitle.txt", "OTHER9\n");
  EXPECT_EQ(start(), StartupResult::DataNotLoaded);
  EXPECT_NE(message_.find("[ALONE7]"), std::string::npos) << message_;
  EXPECT_NE(message_.find("[OTHER9]"), std::string::npos) << message_;
}

TEST_F(StartedGame, TheDebugSwitchReachesTheScripts) {
  for (int debug : {0, 1}) {
    compile("global int debug\n*SYSTEM_START\ndebug = DEBUG_MODE\nloop\n  WAIT 1\nend\n",
            "debug = " + std::to_string(debug) + "\n");
    ASSERT_EQ(start(), StartupResult::Run) << message_;
    EXPECT_EQ(result_, debug);
  }
}

}  // namespace
}  // namespace vx
