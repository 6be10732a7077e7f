// The demo game's scene transitions (games/demo/effects.vxs), played headless from the
// compiled demo and compared with golden captures: the crossfade to the sepia scene,
// the masked wipe to the night scene, the blur-in back to the first scene, its shake
// and the zoom into its middle. The demo first waits for a click an unattended run never gives; the
// transitions start once its save demo is done.
#include "support/HeadlessDemo.h"

namespace vx {
namespace {

TEST(DemoTransitions, EachTransitionMatchesItsGoldenFrame) {
  test::HeadlessDemo demo;
  ASSERT_TRUE(demo.start());
  const struct {
    int frame;
    const char* golden;
  } captures[] = {{350, "graphics/golden/demo_transition_crossfade.png"},
                  {392, "graphics/golden/demo_transition_wipe.png"},
                  {428, "graphics/golden/demo_transition_blur.png"},
                  {452, "graphics/golden/demo_transition_shake.png"},
                  {480, "graphics/golden/demo_transition_zoom.png"}};
  for (const auto& capture : captures) {
    ASSERT_TRUE(demo.runTo(capture.frame));
    EXPECT_TRUE(demo.matchesGolden(capture.golden));
  }
  EXPECT_TRUE(demo.boxes().empty()) << demo.boxes().front();
}

}  // namespace
}  // namespace vx
