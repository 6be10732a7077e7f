/*
 * Tests the engine's message reporter on the headless platform. The first report opens a dialog,
 * and later reports only update the last message and the abort flag. A dialog makes a hidden
 * cursor visible. Script reports are wrapped in a file and line frame, shown with CRLF line
 * breaks. That frame follows the loaded catalogue's language, and the Edit answer calls onEdit
 * only when a location is known. The fixture keeps a HeadlessControl pointer so tests can inspect
 * the boxes shown and the cursor state.
 */
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "messages/MessageCatalogue.h"
#include "messages/MessageTexts.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

// Converts a UTF-8 literal to CP932 so expectations compare against the catalogue's bytes.
std::string cp932(const char* utf8) {
  return *sjis::fromUtf8(utf8);
}

class MessageReporterTest : public ::testing::Test {
 protected:
  MessageReporterTest() {
    platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platformOwner = platform::createHeadlessPlatform(options);
    control = platform::headlessControl(*platformOwner);
    // Declared after platformOwner, engine is destroyed first, before the platform it was built
    // on.
    engine = std::make_unique<Engine>(*platformOwner);
  }
  std::unique_ptr<platform::Platform> platformOwner;
  platform::HeadlessControl* control;
  std::unique_ptr<Engine> engine;
};

TEST_F(MessageReporterTest, OnlyTheFirstMessageOfARunOpensTheDialogButEveryOneSetsTheAbortFlag) {
  auto& m = engine->messages;
  m.report(104060, true, {std::string("vxbin\\vxe.vbn")});
  EXPECT_EQ(engine->process.abortFlag, 1);
  ASSERT_EQ(control->boxesShown().size(), 1u);
  EXPECT_NE(control->boxesShown()[0].find("vxbin\\vxe.vbn"), std::string::npos);
  m.report(104010, true, {std::string("second")});
  EXPECT_EQ(control->boxesShown().size(), 1u);  // not shown again
  // The second report still formats its text with its own argument, even though no dialog appears.
  EXPECT_EQ(m.lastMessage(), cp932("[second]ファイルを\n読み込めませんでした。"));
  m.report(104010, false, {std::string("third")});
  EXPECT_EQ(engine->process.abortFlag, 0);  // a non-fatal message clears it
  EXPECT_FALSE(m.lastReportFatal());
}

TEST_F(MessageReporterTest, TheDialogShowsTheHiddenCursorAndCancelsItsTimeout) {
  // applyCursorVisibility pushes the hidden state to the platform, so the later report must undo
  // it there as well as in the auto-hide state.
  engine->input.cursor().setMode(input::AutoHideMode::OffHidden);
  engine->input.applyCursorVisibility();
  ASSERT_FALSE(control->cursorVisible());
  engine->messages.report(104060, false, {std::string("a.png")});
  ASSERT_EQ(control->boxesShown().size(), 1u);
  EXPECT_TRUE(control->cursorVisible());
  EXPECT_TRUE(engine->input.cursor().visible());
}

TEST_F(MessageReporterTest, ScriptMessagesNameTheFileAndLineWithWindowsLineBreaks) {
  auto& m = engine->messages;
  // Returning true tells the reporter a script location is known and fills it in.
  m.currentScriptLocation = [](ScriptLocation& where) {
    where = {"scene%1.txt", 120};
    return true;
  };
  m.reportScript(104060, true, {std::string("bg.png")});
  // The file name's "%1" stays literal because it is inserted as text, not read as a format.
  EXPECT_EQ(m.lastMessage(), cp932("[対象ファイル]\nscene%1.txt\n\n[場所]\n120 "
                                   "行目\n\n[内容]\n\n[bg.png]ファイルが\n存在しません。"));
  EXPECT_TRUE(m.locationReported());
  EXPECT_EQ(m.reportedLocation().line, 120);
  // The dialog shows every line break as carriage return and line feed.
  ASSERT_EQ(control->boxesShown().size(), 1u);
  // lastMessage keeps LF; only the shown dialog text uses CRLF.
  const std::string& shown = control->boxesShown()[0];
  EXPECT_NE(shown.find("[対象ファイル]\r\nscene%1.txt\r\n\r\n[場所]\r\n120 行目"),
            std::string::npos)
      << shown;

  // Without a current task the script form is the plain form.
  m.currentScriptLocation = [](ScriptLocation&) { return false; };
  m.reportScript(104060, false, {std::string("x")});
  EXPECT_FALSE(m.locationReported());
}

// A game compiled with --lang en: its catalogue holds the English texts, and the frame
// around a script message follows them; a catalogue without the frame keeps Japanese.
TEST_F(MessageReporterTest, TheLocationFrameFollowsTheCataloguesLanguage) {
  auto& m = engine->messages;
  m.currentScriptLocation = [](ScriptLocation& where) {
    where = {"main.vxs", 3};
    return true;
  };
  std::vector<CatalogueEntry> english;
  for (const auto& row : msg::kMessageTexts)
    if (row.origin == msg::kFromFile) english.push_back({row.number, cp932(row.english)});
  ASSERT_TRUE(m.catalogue().load(encodeCatalogue(english)));
  m.reportScript(msg::kNotInThisBuild, false, {std::string("FLASH")});
  EXPECT_EQ(m.lastMessage(),
            "[File]\nmain.vxs\n\n[Place]\nline 3\n\n[Message]\n\n[FLASH]\n"
            "This command is not available in this build.");

  std::vector<CatalogueEntry> withoutFrame;
  for (const auto& e : english)
    if (e.number != msg::kScriptLocationFrame) withoutFrame.push_back(e);
  ASSERT_TRUE(m.catalogue().load(encodeCatalogue(withoutFrame)));
  m.reportScript(msg::kNotInThisBuild, false, {std::string("FLASH")});
  // "[対象ファイル]" is 14 bytes in CP932: two brackets plus six double-byte characters.
  EXPECT_EQ(m.lastMessage().substr(0, 14), cp932("[対象ファイル]"));
}

TEST_F(MessageReporterTest, EditIsOfferedInDebugModeOnlyWhenALocationIsKnown) {
  platform::HeadlessOptions options;
  options.boxLog = [](std::string_view) {};
  // The headless platform answers every error dialog with Edit.
  options.errorDialogAnswer = platform::ErrorDialogChoice::Edit;
  auto p = platform::createHeadlessPlatform(options);
  for (bool located : {false, true}) {
    // Each pass builds a fresh Engine over the same platform, so onEdit counts per pass.
    Engine e(*p);
    e.messages.debugMode = true;
    e.messages.currentScriptLocation = [located](ScriptLocation& where) {
      where = {"a.txt", 7};
      return located;
    };
    int edits = 0;
    e.messages.onEdit = [&](const ScriptLocation& where) {
      ++edits;
      EXPECT_EQ(where.line, 7);
    };
    e.messages.reportScript(104060, true, {std::string("f")});
    // In debug mode, Edit reaches onEdit only when the location callback returned true.
    EXPECT_EQ(edits, located ? 1 : 0);
  }
}

}  // namespace
}  // namespace vx
