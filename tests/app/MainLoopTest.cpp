/*
 * Runs the engine's main loop on the headless platform and checks how the run ends or changes
 * state after a window-close event answered No or Yes, a close mode that only records the request,
 * a fatal message, frame pacing and a file drop. LoopFixture builds the engine and its main
 * window, and run() installs a FrameObserver. Its beforeFrame hook queues the test's events before
 * one chosen frame, and its afterFrame hook asks the program to close once the frame limit is
 * reached.
 */
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

using platform::BoxAnswer;
using platform::Event;
using platform::EventType;

// An engine with its main window on the headless platform; the loop ends after
// `frames` frames unless something ends it earlier.
struct LoopFixture {
  explicit LoopFixture(std::vector<BoxAnswer> answers = {}) {
    platform::HeadlessOptions options;
    // The answers are handed to the headless platform for the message boxes the run shows, and
    // boxLog is given a lambda that discards the text.
    options.boxAnswers.assign(answers.begin(), answers.end());
    options.boxLog = [](std::string_view) {};
    platformOwner = platform::createHeadlessPlatform(options);
    control = platform::headlessControl(*platformOwner);
    engine = std::make_unique<Engine>(*platformOwner);
    // The main window's logical size is set before the window is created.
    engine->windows.main().logicalWidth = 64;
    engine->windows.main().logicalHeight = 32;
    EXPECT_TRUE(createMainWindow(*engine, false));
    engine->pacer.start();
    engine->playClocks.reset();
  }
  // Runs the loop; `events` are queued before the given frame.
  uint64_t run(uint64_t frames, uint64_t eventFrame = 0, std::vector<Event> events = {}) {
    FrameObserver observer;
    observer.beforeFrame = [&](uint64_t frame) {
      if (frame == eventFrame)
        for (const auto& e : events) control->queueEvent(e);
    };
    observer.afterFrame = [&](uint64_t frame, bool) {
      // frames is the last frame that runs normally: run(10) with nothing else ending the loop
      // returns a counter of 10.
      if (frame >= frames) requestCloseByProgram(*engine);
    };
    runMainLoop(*engine, observer);
    // Returns the engine's own frame count, so a run that ends early shows fewer frames than were
    // asked for.
    return engine->frame.frameCounter;
  }
  // platformOwner is declared before engine, so the members are destroyed in reverse order and the
  // engine, built from *platformOwner, goes first. control points into platformOwner and owns
  // nothing.
  std::unique_ptr<platform::Platform> platformOwner;
  platform::HeadlessControl* control;
  std::unique_ptr<Engine> engine;
};

Event closeEvent() {
  Event e;
  e.type = EventType::WindowClose;
  e.window = 0;
  return e;
}

TEST(MainLoop, ConfirmedCloseAnsweredNoKeepsTheGameRunning) {
  LoopFixture f({BoxAnswer::No});
  // The close event arrives before frame 3, and answering No dismisses the box so all 10 frames
  // run.
  EXPECT_EQ(f.run(10, 3, {closeEvent()}), 10u);
  ASSERT_EQ(f.control->boxesShown().size(), 1u);
  EXPECT_NE(f.control->boxesShown()[0].find("終了します。よろしいですか？"), std::string::npos);
  EXPECT_FALSE(f.engine->frame.frameSuspend);
}

TEST(MainLoop, ConfirmedCloseAnsweredYesEndsTheRun) {
  LoopFixture f({BoxAnswer::Yes});
  // Yes ends the run before frame 3 counts, so the counter stops at 2 and the fixture's own close
  // is never reached.
  EXPECT_EQ(f.run(10, 3, {closeEvent()}), 2u);
  EXPECT_EQ(f.engine->process.runFlag, 0);
  EXPECT_EQ(f.engine->process.abortFlag, 1);
}

TEST(MainLoop, CloseModeZeroOnlyReportsTheRequest) {
  LoopFixture f;
  f.engine->windows.main().closeMode = GameWindow::CloseMode::ReportOnly;
  EXPECT_EQ(f.run(6, 2, {closeEvent()}), 6u);
  EXPECT_EQ(f.engine->windows.events.closeRequest, 1);
  EXPECT_TRUE(f.control->boxesShown().empty());
}

TEST(MainLoop, AFatalMessageEndsTheRunAtTheNextFrame) {
  LoopFixture f;
  FrameObserver observer;
  observer.afterFrame = [&](uint64_t frame, bool) {
    if (frame == 4) f.engine->messages.report(104060, true, {std::string("x")});
  };
  // No frame limit is set here, so only the fatal message reported after frame 4 ends this loop.
  runMainLoop(*f.engine, observer);
  EXPECT_EQ(f.engine->frame.frameCounter, 4u);
  EXPECT_EQ(f.engine->process.runFlag, 0);
  EXPECT_TRUE(f.engine->messages.lastReportFatal());
}

TEST(MainLoop, TheMainWindowIsShownAfterTheFirstFrameAndFramesArePaced) {
  LoopFixture f;
  const uint32_t start = f.engine->platform.ticks();
  f.run(60);
  EXPECT_TRUE(f.engine->windows.main().handle == nullptr);  // closed at the end
  EXPECT_TRUE(f.engine->frame.firstFrameShown);
  const uint32_t elapsed = f.engine->platform.ticks() - start;
  // Sixty paced frames at 60 per second take one second of platform ticks, give or take one.
  EXPECT_GE(elapsed, 999u);
  EXPECT_LE(elapsed, 1001u);
}

TEST(MainLoop, ADropReplacesTheFileListAndFoldersKeepTheirSeparator) {
  LoopFixture f;
  f.engine->windows.events.fileList = {"old"};
  Event drop;
  drop.type = EventType::DropFile;
  drop.files = {"/home/a/pic.png", "/home/a/folder/"};
  f.run(3, 2, {drop});
  EXPECT_EQ(f.engine->windows.events.fileListCount, 2);
  // Forward slashes become backslashes, a folder keeps its trailing separator, and the old entry
  // is gone.
  EXPECT_EQ(f.engine->windows.events.fileList,
            (std::vector<std::string>{"\\home\\a\\pic.png", "\\home\\a\\folder\\"}));
}

}  // namespace
}  // namespace vx
