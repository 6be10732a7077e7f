// The clipboard commands' text on a real (or virtual X) display: a script's Shift-JIS
// text goes to the desktop's clipboard as UTF-8 and comes back as the script's text.
// Skipped without DISPLAY; CTest runs the SdlWindow* suites under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ShiftJis.h"
#include "platform/Platform.h"
#include "platform/SystemServices.h"
#include "system/ClipboardText.h"

namespace vx::system {
namespace {

TEST(SdlWindowClipboard, AScriptTextMakesTheRoundTripThroughTheDesktop) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  auto platform = platform::createSdlPlatform();
  if (!platform) GTEST_SKIP() << "SDL video cannot start on this display";
  auto window = platform->createWindow(0, platform::WindowConfig{"clipboard", 64, 48});
  ASSERT_NE(window, nullptr);
  ASSERT_NE(platform::systemServices(*platform), nullptr);
  const std::string script = *sjis::fromUtf8("名前をコピー\r\nした");
  ASSERT_TRUE(platform->setClipboardText(clipboardTextFromScript(script)));
  auto desktop = platform->clipboardText();
  ASSERT_TRUE(desktop);
  EXPECT_EQ(*desktop, "名前をコピー\r\nした");
  EXPECT_EQ(clipboardTextForScript(*desktop), *sjis::fromUtf8("名前をコピーした"));
}

}  // namespace
}  // namespace vx::system
