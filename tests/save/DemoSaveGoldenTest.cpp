// The demo game's save and load, played the way the player plays it: the picture
// before the restore (the stand-in gem) and after it (the badge's thumbnail at the
// place the restored progress gives it) must match the golden PNGs, and the save file
// must hold the two blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "save/SaveContainer.h"
#include "save/SaveFiles.h"
#include "support/GoldenPng.h"
#include "save/SaveFixture.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(DemoSaveGolden, ThumbnailAndProgressComeBackFromSlotAndFile) {
  const fs::path source = fs::path(VX_SOURCE_DIR) / "games/demo";
  const fs::path dir = fs::temp_directory_path() / ("vx-demo-save-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  fs::copy(source / "image", dir / "image", fs::copy_options::recursive);
  compiler::GameSources sources;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (entry.path().filename() == "game.cfg") sources.configText = text;
    else if (entry.path().extension() == ".vxs") sources.scripts.push_back({entry.path().filename().string(), text});
  }
  compiler::CompiledGame game;
  compiler::Diagnostics diagnostics;
  ASSERT_TRUE(compiler::compileGame(sources, {}, game, diagnostics)) << diagnostics.text();
  save::testing::writeCompiledGame(dir, game);

  std::vector<std::string> boxes;
  platform::HeadlessOptions headless;
  headless.boxLog = [&boxes](std::string_view text) { boxes.emplace_back(text); };
  auto platform = platform::createHeadlessPlatform(headless);
  Engine engine(*platform);
  PlayerOptions options;
  options.gameDirectory = dir.string();
  setUpProcess(engine, options);
  engine.process.titleCode = game.titleCode;
  InstanceLocks locks;
  locks.keyB = "vxtest-demo-save-" + std::to_string(std::random_device{}());
  ASSERT_EQ(initialise(engine, locks), StartupResult::Run) << engine.messages.lastMessage();

  // Frame 290: saved, the stand-in shown; frame 320: restored (the demo first waits
  // three seconds for a click that an unattended run never gives).
  const struct {
    int frame;
    const char* golden;
  } captures[] = {{290, "save/golden/demo_before_load.png"}, {320, "save/golden/demo_after_load.png"}};
  int frame = 0;
  for (const auto& capture : captures) {
    for (; frame < capture.frame; ++frame) ASSERT_EQ(runFrame(engine), 0) << engine.messages.lastMessage();
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::headlessControl(*platform)->lastPresented(0, pixels, width, height));
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    EXPECT_EQ(test::compareWithGolden(capture.golden, pixels.data(), width, height, static_cast<size_t>(width) * 4), "");
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  const auto file = save::readSaveFile(dir / "save" / "demo.sd");
  ASSERT_TRUE(file.has_value());
  save::ContainerHeader header;
  ASSERT_FALSE(save::readContainerHeader(*file, header));
  EXPECT_EQ(header.count, 2u);
  EXPECT_FALSE(engine.saves.slots.slots[0].empty());
  shutdown(engine);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx
