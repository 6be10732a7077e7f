// MESSAGE_BOX's text-input form and its default button on the headless backend: the
// answer queue carries the entered text (options, --answer text:..., input script).
#include "input/InputRunHarness.h"
#include "platform/headless/Headless.h"

namespace vx::input::testing {
namespace {

// Headless options whose box-answer queue holds the given replies; the first test's box takes its
// entered text from this queue.
platform::HeadlessOptions answering(std::vector<platform::BoxReply> replies) {
  platform::HeadlessOptions options;
  options.boxAnswers = std::move(replies);
  return options;
}

// The tests read `entered` through run.text(0) and `answer` through run.var(1).
const std::string kDeclarations = "global string entered\nglobal int answer\n";

TEST(MessageBoxRun, TheInputDialogStoresTheQueuedTextAndAnswersOne) {
  InputRun run(64, 48, answering({platform::BoxReply::entered("名前 Name")}));
  ASSERT_TRUE(run.load(kDeclarations,
                       "MESSAGE_BOX \"Title\", \"Your name?\", input=1, default_text=\"x\", "
                       "input_result=entered, result=answer\n"));
  run.run(2);
  EXPECT_EQ(sjis::toUtf8Lossy(run.text(0)), "名前 Name");
  // Accepting the input dialog answers 1, the first button.
  EXPECT_EQ(run.var(1), 1);
  ASSERT_FALSE(run.boxes.empty());
  EXPECT_EQ(run.boxes.front(), "[input] Title: Your name? -> 名前 Name\n");
}

TEST(MessageBoxRun, WithoutAQueuedTextThePrefilledTextStandsCutToTheLimit) {
  // The limit counts the text's bytes and never splits a double-byte character.
  struct Case {
    std::string prefilled;
    int limit;
    std::string expected;
  };
  // A limit of 0 leaves the prefilled text whole. For "あいう" with limit 3, あ takes bytes 1–2 and
  // fits, but い would end at byte 4, so only あ remains.
  const Case cases[] = {
      {"abcdef", 0, "abcdef"},
      {"abcdef", 4, "abcd"},
      {"あいう", 3, "あ"},  // two bytes each: the second does not fit
  };
  for (const Case& c : cases) {
    InputRun run;
    ASSERT_TRUE(run.load(kDeclarations, "MESSAGE_BOX \"\", \"?\", input=1, default_text=\"" +
                                            c.prefilled +
                                            "\", max_length=" + std::to_string(c.limit) +
                                            ", input_result=entered, result=answer\n"));
    run.run(2);
    EXPECT_EQ(sjis::toUtf8Lossy(run.text(0)), c.expected) << c.prefilled << " " << c.limit;
  }
}

TEST(MessageBoxRun, TheInputScriptQueuesAnswersForLaterBoxes) {
  InputRun run;
  ASSERT_TRUE(
      run.load(kDeclarations + "global int second\n",
               "WAIT 3\nMESSAGE_BOX \"\", \"?\", input=1, input_result=entered, result=answer\n"
               "MESSAGE_BOX \"\", \"Sure?\", yes_no=1, result=second\n"));
  // Both script lines act at frame 2, while WAIT 3 still holds the script. The queued replies then
  // answer the two later boxes in their order: the text goes to the input box and "no" (2) goes to
  // the yes/no box.
  run.run(4, "2 answer text hello world\n2 answer no\n");
  EXPECT_EQ(run.text(0), "hello world");
  EXPECT_EQ(run.var(2), 2);
}

TEST(MessageBoxRun, TheDefaultButtonAnswersAnUnansweredBox) {
  struct Case {
    std::string buttons;
    int defaultButton;
    int64_t expected;
  };
  // The last case asks for button 3 on a two-button box; with no third button, the answer falls
  // back to 1.
  const Case cases[] = {
      {"ok_cancel=1", 2, 2},     {"yes_no=1", 2, 2},        {"yes_no_cancel=1", 3, 3},
      {"yes_no_cancel=1", 2, 2}, {"yes_no_cancel=1", 1, 1}, {"yes_no=1", 3, 1},  // no third button
  };
  for (const Case& c : cases) {
    InputRun run;
    ASSERT_TRUE(run.load(kDeclarations, "MESSAGE_BOX \"\", \"?\", " + c.buttons +
                                            ", default_button=" + std::to_string(c.defaultButton) +
                                            ", result=answer\n"));
    run.run(2);
    EXPECT_EQ(run.var(1), c.expected) << c.buttons << " default " << c.defaultButton;
  }
}

}  // namespace
}  // namespace vx::input::testing
