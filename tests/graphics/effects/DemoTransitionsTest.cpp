// The demo game's scene transitions (games/demo/effects.vxs), played headless from the
// compiled demo and compared with golden captures: the crossfade to the sepia scene,
// the masked wipe to the night scene, the blur-in back to the first scene and its
// shake. The first frames of the demo wait for a click an unattended run never gives;
// the transitions start once the save demo is done.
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

TEST(DemoTransitions, EachTransitionMatchesItsGoldenFrame) {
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
  locks.keyB = "vxtest-demo-effects-" + std::to_string(std::random_device{}());
  ASSERT_EQ(initialise(engine, locks), StartupResult::Run) << sjis::toUtf8Lossy(engine.messages.lastMessage());
  const struct {
    int frame;
    const char* golden;
  } captures[] = {{350, "graphics/golden/demo_transition_crossfade.png"},
                  {392, "graphics/golden/demo_transition_wipe.png"},
                  {428, "graphics/golden/demo_transition_blur.png"},
                  {452, "graphics/golden/demo_transition_shake.png"}};
  int frame = 0;
  for (const auto& capture : captures) {
    SCOPED_TRACE(capture.golden);
    for (; frame < capture.frame; ++frame)
      ASSERT_EQ(runFrame(engine), 0) << sjis::toUtf8Lossy(engine.messages.lastMessage());
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::headlessControl(*platform)->lastPresented(0, pixels, width, height));
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    EXPECT_EQ(test::compareWithGolden(capture.golden, pixels.data(), width, height, static_cast<size_t>(width) * 4),
              "");
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  shutdown(engine);
}

}  // namespace
}  // namespace vx
