// The demo game's message window, played headless from the compiled demo: the panel,
// the name line (slot 1: gradient and outline) and the message typed out a few
// characters a frame, compared with a golden capture. The capture depends on the IPA
// fonts that ./vx setup installs.
#include "support/HeadlessDemo.h"

namespace vx {
namespace {

TEST(DemoMessageWindow, TheMessageIsTypedOutInTheWindow) {
  test::HeadlessDemo demo;
  ASSERT_TRUE(demo.start());
  // Frame 40: the badge is on its way and the whole message is shown.
  ASSERT_TRUE(demo.runTo(40));
  EXPECT_TRUE(demo.boxes().empty()) << demo.boxes().front();
  EXPECT_TRUE(demo.matchesGolden("graphics/golden/demo_message_window.png"));
}

}  // namespace
}  // namespace vx
