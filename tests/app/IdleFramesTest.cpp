// An idle game: once its scene stops changing, frames compose nothing and present
// nothing, until the window system asks for the picture again.
#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "app/WindowFixture.h"
#include "platform/headless/Headless.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

TEST(IdleFrames, ASettledSceneComposesAndPresentsNothingUntilTheWindowSystemAsks) {
  script::testing::ScriptHarness h;
  ASSERT_TRUE(testing::openMainWindow(*h.engine, 64, 48));
  h.engine->compositor = std::make_unique<Compositor>(SimdLevel::Plain, 2);
  // A set that moves for five frames, then a task that only waits.
  ASSERT_TRUE(
      h.load("global int n\n*SYSTEM_START\n"
             "LAYER name=\"g/\", order=1, width=8, height=8\n"
             "while n < 5\n  n += 1\n  LAYER name=\"g/\", x+=2\n  WAIT 1\nend\n"
             "*idle\nWAIT 30\ngoto idle\n"));
  platform::HeadlessControl& control = *platform::headlessControl(h.engine->platform);
  const Compositor& compositor = *h.engine->compositor;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(runFrame(*h.engine), 0) << h.lastMessage();
  };

  frames(10);
  ASSERT_EQ(h.var(0), 5);
  const uint64_t composed = compositor.setsComposed();
  const platform::HeadlessWindowState settled = testing::windowState(control, 0);
  // Frame 1 shows the set after its first move, frames 2 to 5 the other four moves.
  EXPECT_GE(composed, 5u);
  EXPECT_EQ(settled.presentCount, 5);

  frames(90);
  EXPECT_EQ(compositor.setsComposed(), composed);
  EXPECT_EQ(testing::windowState(control, 0).presentCount, settled.presentCount);
  EXPECT_EQ(testing::windowState(control, 0).uploadedPixels, settled.uploadedPixels);

  // The window was uncovered: its whole picture is presented once, nothing recomposed.
  platform::Event expose;
  expose.type = platform::EventType::WindowExposed;
  expose.window = 0;
  handleWindowEvent(*h.engine, expose);
  frames(5);
  const platform::HeadlessWindowState exposed = testing::windowState(control, 0);
  EXPECT_EQ(compositor.setsComposed(), composed);
  EXPECT_EQ(exposed.presentCount, settled.presentCount + 1);
  EXPECT_EQ(exposed.uploadedPixels, settled.uploadedPixels + 64 * 48);
}

}  // namespace
}  // namespace vx
