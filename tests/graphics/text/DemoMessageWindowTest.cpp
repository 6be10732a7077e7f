// The demo game's message window, played headless from the compiled demo: the panel,
// the name line (slot 1: gradient and outline) and the message typed out a few
// characters a frame, compared with a golden capture. The capture depends on the IPA
// fonts that ./vx setup installs.
#include <gtest/gtest.h>

#include <random>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"
#include "support/GoldenPng.h"

namespace vx {
namespace {

TEST(DemoMessageWindow, TheMessageIsTypedOutInTheWindow) {
  const std::string demo = std::string(VX_BINARY_DIR) + "/games/demo";
  std::vector<std::string> boxes;
  platform::HeadlessOptions headless;
  headless.boxLog = [&](std::string_view text) { boxes.emplace_back(text); };
  auto platform = platform::createHeadlessPlatform(headless);
  Engine engine(*platform);
  PlayerOptions options;
  options.gameDirectory = demo;
  setUpProcess(engine, options);
  engine.process.titleCode = "VXDEMO";  // games/demo/game.cfg's title code
  InstanceLocks locks;
  locks.keyB = "vxtest-demo-text-" + std::to_string(std::random_device{}());
  ASSERT_EQ(initialise(engine, locks), StartupResult::Run) << sjis::toUtf8Lossy(engine.messages.lastMessage());
  // Frame 40: the badge is on its way and the whole message is shown.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(runFrame(engine), 0) << sjis::toUtf8Lossy(engine.messages.lastMessage());
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::headlessControl(*platform)->lastPresented(0, pixels, width, height));
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(test::compareWithGolden("graphics/golden/demo_message_window.png", pixels.data(), width, height,
                                    static_cast<size_t>(width) * 4),
            "");
  shutdown(engine);
}

}  // namespace
}  // namespace vx
