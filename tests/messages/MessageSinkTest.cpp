// The reporter as a sink for any thread: reports made off the owning thread wait for
// its next frame, fatal ones abort at once, non-fatal ones never cancel an abort.
// Also: failures carry any number of arguments through to the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "base/ByteWriter.h"
#include "base/ShiftJis.h"
#include "messages/Failure.h"
#include "messages/LineMessageSink.h"
#include "messages/MessageReporter.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

std::string cp932(const char* utf8) {
  return *sjis::fromUtf8(utf8);
}

class MessageSinkTest : public ::testing::Test {
 protected:
  MessageSinkTest() {
    platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platformOwner = platform::createHeadlessPlatform(options);
    control = platform::headlessControl(*platformOwner);
    reporter = std::make_unique<MessageReporter>(*platformOwner, abortFlag);
  }
  // Runs `work` on a thread of its own and waits for it.
  static void onWorker(const std::function<void()>& work) { std::thread(work).join(); }

  std::atomic<uint8_t> abortFlag{0};
  std::unique_ptr<platform::Platform> platformOwner;
  platform::HeadlessControl* control;
  std::unique_ptr<MessageReporter> reporter;
};

TEST_F(MessageSinkTest, AWorkersFatalReportAbortsAtOnceAndIsShownAtTheNextFrame) {
  MessageSink& sink = *reporter;
  onWorker([&] { sink.report(104060, true, {std::string("se.ogg")}); });
  EXPECT_EQ(abortFlag, 1);
  EXPECT_TRUE(control->boxesShown().empty());  // nothing shown from the worker
  EXPECT_FALSE(reporter->dialogShown());

  reporter->deliverQueued();
  ASSERT_EQ(control->boxesShown().size(), 1u);
  EXPECT_EQ(reporter->lastMessage(), cp932("[se.ogg]ファイルが\n存在しません。"));
  EXPECT_TRUE(reporter->lastReportFatal());
  EXPECT_EQ(abortFlag, 1);

  reporter->deliverQueued();  // delivered once only
  EXPECT_EQ(control->boxesShown().size(), 1u);
}

TEST_F(MessageSinkTest, AWorkersNonFatalReportNeverClearsAPendingAbort) {
  abortFlag = 1;
  onWorker([&] { reporter->report(104010, false, {std::string("a")}); });
  EXPECT_EQ(abortFlag, 1);
  reporter->deliverQueued();
  EXPECT_EQ(abortFlag, 1);
  EXPECT_FALSE(reporter->lastReportFatal());
  // On the owning thread a non-fatal report still clears it, as before.
  reporter->report(104010, false, {std::string("b")});
  EXPECT_EQ(abortFlag, 0);
}

TEST_F(MessageSinkTest, AWorkersFatalReportStaysFatalWhenTheOwnerClearedTheFlagMeanwhile) {
  onWorker([&] { reporter->report(104060, true, {std::string("se.ogg")}); });
  ASSERT_EQ(abortFlag, 1);
  reporter->report(104010, false, {std::string("a")});  // owner: clears the flag
  ASSERT_EQ(abortFlag, 0);
  reporter->deliverQueued();
  EXPECT_EQ(abortFlag, 1);  // the fatal message it shows ends the run
  EXPECT_TRUE(reporter->lastReportFatal());
}

TEST_F(MessageSinkTest, ReportsAndBoxesFromSeveralWorkersArriveInTheirOrderWithoutALocation) {
  reporter->currentScriptLocation = [](ScriptLocation& where) {
    where = {"main.vxs", 3};
    return true;
  };
  std::thread first([&] {
    reporter->showBox("", "one");
    reporter->showBox("", "two");
  });
  std::thread second([&] { reporter->reportScript(104060, false, {std::string("x")}); });
  first.join();
  second.join();
  reporter->deliverQueued();
  const auto& shown = control->boxesShown();
  ASSERT_EQ(shown.size(), 3u);
  auto at = [&](std::string_view text) {
    return std::find_if(shown.begin(), shown.end(),
                        [&](const std::string& s) { return s.find(text) != std::string::npos; }) -
           shown.begin();
  };
  EXPECT_LT(at("one"), at("two"));
  // The main thread's script location says nothing about a worker's report.
  EXPECT_FALSE(reporter->locationReported());
  EXPECT_EQ(reporter->lastMessage(), cp932("[x]ファイルが\n存在しません。"));
}

TEST(Failure, CarriesEveryArgumentThroughToTheText) {
  std::vector<std::string> lines;
  LineMessageSink sink([&](std::string_view line) { lines.emplace_back(line); });
  ByteWriter w;  // a catalogue with one eight-argument text
  w.text("VXE00001");
  w.i32(1);
  w.u32(0);
  w.i32(300000);
  w.cString("%s %d %s %d %s %d %s %d");
  ASSERT_TRUE(sink.catalogue().load(w.take()));

  Failure failure(300000, {std::string("a"), int64_t{1}, std::string("b"), int64_t{2},
                           std::string("c"), int64_t{3}, std::string("d"), int64_t{4}});
  reportFailure(sink, failure, false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "a 1 b 2 c 3 d 4");
}

TEST(Result, HoldsEitherTheValueOrTheFailure) {
  Result<int> good = 5;
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 5);
  Result<int> bad = Failure(104010, {std::string("f")});
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.failure().message, 104010);
  EXPECT_TRUE(Status().ok());
  EXPECT_FALSE(Status(Failure(104060)).ok());
}

}  // namespace
}  // namespace vx
