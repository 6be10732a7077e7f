// The demo game's save and load, played the way the player plays it: the picture
// before the restore (the stand-in gem) and after it (the badge's thumbnail at the
// place the restored progress gives it) must match the golden PNGs, and the save file
// must hold the two blocks.
#include <filesystem>

#include "save/SaveContainer.h"
#include "save/SaveFiles.h"
#include "support/HeadlessDemo.h"

namespace vx {
namespace {

TEST(DemoSaveGolden, ThumbnailAndProgressComeBackFromSlotAndFile) {
  test::HeadlessDemo demo(test::HeadlessDemo::Where::TemporaryCopy);
  ASSERT_TRUE(demo.start());

  // Frame 290: saved, the stand-in shown; frame 320: restored (the demo first waits
  // three seconds for a click that an unattended run never gives).
  ASSERT_TRUE(demo.runTo(290));
  EXPECT_TRUE(demo.matchesGolden("save/golden/demo_before_load.png"));
  ASSERT_TRUE(demo.runTo(320));
  EXPECT_TRUE(demo.matchesGolden("save/golden/demo_after_load.png"));
  EXPECT_TRUE(demo.boxes().empty()) << demo.boxes().front();

  const auto file =
      save::readSaveFile(std::filesystem::path(demo.gameDirectory()) / "save" / "demo.sd");
  ASSERT_TRUE(file.has_value());
  save::ContainerHeader header;
  ASSERT_FALSE(save::readContainerHeader(*file, header));
  EXPECT_EQ(header.count, 2u);
  EXPECT_FALSE(demo.engine().saves.slots.slots[0].empty());
}

}  // namespace
}  // namespace vx
