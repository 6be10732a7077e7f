// Frames on a thread of their own give the same results as frames on the main
// thread: the same scripts reach the same variables, boxes, messages and clock, and
// the demo game shows the same pictures. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/ScriptLoop.h"
#include "platform/headless/Headless.h"
#include "support/HeadlessDemo.h"

namespace vx {
namespace {

using platform::EventType;
using testing::EventsByFrame;
using testing::ScriptLoop;
using testing::windowEvent;

// What a run leaves behind, compared between the two modes.
struct Outcome {
  // The integers of the first globals script variables, appended one variable after another in
  // index order.
  std::vector<int64_t> globals;
  uint64_t frames = 0;
  // The platform clock when the run ended, in the same milliseconds as the play clock.
  uint32_t ticks = 0;
  uint32_t playTime = 0;
  std::string message;
  std::vector<std::string> boxes;
  // The defaulted comparison checks every field member by member, so one differing global, tick or
  // box makes the two modes unequal.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest calls this to print an Outcome when an expectation fails; boxes appear only as a
// count, messages in full.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "frames " << o.frames << ", ticks " << o.ticks << ", play time " << o.playTime
      << ", globals";
  for (int64_t g : o.globals) *os << ' ' << g;
  *os << ", message \"" << o.message << "\", " << o.boxes.size() << " boxes";
}

// Loads the script, runs it to frame last with events queued by frame, and gathers what it left; a
// script that fails to load returns an empty Outcome.
Outcome runScript(const std::string& source, int globals, uint64_t last,
                  const EventsByFrame& events, bool frameThread) {
  ScriptLoop loop;
  Outcome o;
  if (!loop.load(source, frameThread)) return o;
  const std::thread::id testThread = std::this_thread::get_id();
  // Overwritten on every frame callback, so the check below sees only the thread of the last
  // frame.
  bool framesOnTestThread = true;
  loop.run(last, events,
           [&](uint64_t) { framesOnTestThread = std::this_thread::get_id() == testThread; });
  EXPECT_EQ(framesOnTestThread, !frameThread);
  Engine& engine = *loop.h.engine;
  for (int k = 0; k < globals; ++k) {
    script::Variable& v = loop.h.variable(k);
    o.globals.insert(o.globals.end(), v.integers.begin(), v.integers.end());
  }
  o.frames = engine.frame.frameCounter;
  o.ticks = engine.platform.ticks();
  o.playTime = engine.playClocks.readClock(0);
  o.message = loop.h.lastMessage();
  o.boxes = loop.h.boxes;
  return o;
}

// Two tasks of orders 5 and 50 take turns filling the shared trace, one with positive frame
// numbers every three frames, the other with negative ones every 70 ms, until 40 entries are
// written.
constexpr const char* kTasks =
    "global int trace[40]\nglobal int n\n*SYSTEM_START\n"
    "TASK_START \"a\", label=\"wa\", order=5\nTASK_START \"b\", label=\"wb\", order=50\n"
    "*idle\nWAIT 1\ngoto idle\n"
    "*wa\nif n < 40\n  trace[n] = FRAME_COUNT\n  n += 1\nend\nWAIT 3\ngoto wa\n"
    "*wb\nif n < 40\n  trace[n] = -FRAME_COUNT\n  n += 1\nend\nWAIT ms=70\ngoto wb\n";

// Waits by milliseconds and by frames at rates 45 and 20 with skipping off, and clock 0 stopped
// over five frames, each stage recording a timer or frame reading.
constexpr const char* kTimedWaits =
    "global int times[6]\n*SYSTEM_START\n"
    "FRAME_RATE rate=45\nWAIT ms=100\ntimes[0] = TIMER[0]\nWAIT frames=7\ntimes[1] = TIMER[0]\n"
    "FRAME_RATE rate=20 skip=0\nWAIT ms=250\ntimes[2] = TIMER[0]\ntimes[3] = PLAY_TIME\n"
    "SYSTEM_SETTINGS clock0=0\nWAIT 5\nSYSTEM_SETTINGS clock0=1\ntimes[4] = TIMER[1]\ntimes[5] = "
    "FRAME_COUNT\n"
    "*idle\nWAIT 1\ngoto idle\n";

// With background running off, the focus loss pauses the scripts; the yes/no box is asked once, at
// the start.
constexpr const char* kPauseAndBoxes =
    "global int n\nglobal int answer\n*SYSTEM_START\n"
    "SYSTEM_SETTINGS background=0\n"
    "MESSAGE_BOX caption=\"q\", text=\"go on?\", yes_no=1, result=answer\n"
    "*again\nn += 1\nWAIT 1\ngoto again\n";

// On the frame where n reaches 12, FRAME_RATE rate=0 is out of range and ends the run with a
// report.
constexpr const char* kFatalReport =
    "global int n\n*SYSTEM_START\n*again\nn += 1\nif n == 12\n  FRAME_RATE rate=0\nend\nWAIT "
    "1\ngoto again\n";

TEST(FrameThread, ScriptsGiveTheSameResultsOnEitherThread) {
  // Focus is away from frame 6 to frame 26, twenty frames.
  const EventsByFrame focus{{6, windowEvent(EventType::WindowFocusLost)},
                            {26, windowEvent(EventType::WindowFocusGained)}};
  const struct {
    const char* name;
    const char* source;
    int globals;
    uint64_t frames;
    EventsByFrame events;
  } cases[] = {
      {"tasks", kTasks, 2, 60, {}},
      {"timed waits", kTimedWaits, 1, 60, {}},
      {"pause and boxes", kPauseAndBoxes, 2, 40, focus},
      {"fatal report", kFatalReport, 1, 40, {}},
  };
  // Each case runs once with frames on the test thread and once on a frame thread of their own.
  for (const auto& c : cases) {
    const Outcome one = runScript(c.source, c.globals, c.frames, c.events, false);
    const Outcome two = runScript(c.source, c.globals, c.frames, c.events, true);
    // Two failed loads would give equal empty outcomes, so an empty result must fail here first.
    ASSERT_FALSE(one.globals.empty()) << c.name;
    EXPECT_EQ(one, two) << c.name;
  }
  // The cases do what they are meant to: the pause held 20 frames, the fatal report
  // names its line and ended the run.
  const Outcome paused = runScript(kPauseAndBoxes, 2, 40, focus, true);
  EXPECT_EQ(paused.globals[0], 20);
  EXPECT_EQ(paused.boxes.size(), 1u);
  const Outcome fatal = runScript(kFatalReport, 1, 40, {}, true);
  // The report ends the run on the frame where n became 12, so no later frame is counted.
  EXPECT_EQ(fatal.frames, 12u);
  EXPECT_NE(fatal.message.find("[FRAME_RATE]"), std::string::npos) << fatal.message;
  EXPECT_NE(fatal.message.find("main.vxs"), std::string::npos) << fatal.message;
}

// The demo game played through start-up and the main loop, with a click and a key;
// the pictures at a few frames.
struct DemoRun {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<std::string> boxes;
  uint64_t frames = 0;
};

DemoRun playDemo(bool frameThread) {
  DemoRun result;
  test::HeadlessDemo demo(test::HeadlessDemo::Where::TemporaryCopy);
  EXPECT_TRUE(demo.start());
  Engine& engine = demo.engine();
  // As "frame_thread = 1" in game.cfg would (the headless windows need nothing made
  // for it beforehand).
  engine.settings.game.frameThread = frameThread;
  platform::HeadlessControl* control = platform::headlessControl(engine.platform);

  platform::Event move = windowEvent(EventType::MouseMove),
                  down = windowEvent(EventType::MouseButtonDown, 1),
                  up = windowEvent(EventType::MouseButtonUp, 1),
                  key = windowEvent(EventType::KeyDown);
  // Press and release share one point, so the button goes down and up without moving.
  move.x = up.x = down.x = 320;
  move.y = up.y = down.y = 240;
  key.key = 0x20;
  // The move at frame 40, the press at 41, the release at 43 and the key at 120 all come before
  // the captures from frame 150 on.
  const EventsByFrame events{{40, move}, {41, down}, {43, up}, {120, key}};
  const std::vector<uint64_t> captureFrames{30, 60, 150, 290, 320};
  FrameObserver observer;
  observer.beforeFrame = [&](uint64_t frame) {
    // Every event keyed to this frame is queued before the frame runs.
    auto [from, to] = events.equal_range(frame);
    for (auto it = from; it != to; ++it) control->queueEvent(it->second);
  };
  observer.afterFrame = [&](uint64_t frame, bool) {
    if (std::find(captureFrames.begin(), captureFrames.end(), frame) != captureFrames.end()) {
      std::vector<uint8_t> pixels;
      int width = 0, height = 0;
      // Takes the last picture presented in window 0; the size outputs are not compared.
      EXPECT_TRUE(control->lastPresented(0, pixels, width, height));
      result.pictures.push_back(std::move(pixels));
    }
    // Closing once the last capture is taken makes both runs stop at the same frame, which the
    // frame counts then compare.
    if (frame >= captureFrames.back()) requestCloseByProgram(engine);
  };
  runMainLoop(engine, observer);
  result.frames = engine.frame.frameCounter;
  result.boxes = demo.boxes();
  return result;
}

TEST(FrameThread, TheDemoShowsTheSamePicturesOnEitherThread) {
  const DemoRun one = playDemo(false);
  const DemoRun two = playDemo(true);
  // Five pictures in each run mean every capture frame was reached in both modes.
  ASSERT_EQ(one.pictures.size(), 5u);
  ASSERT_EQ(two.pictures.size(), 5u);
  for (size_t i = 0; i < one.pictures.size(); ++i)
    EXPECT_TRUE(one.pictures[i] == two.pictures[i]) << "capture " << i;
  // The demo moved on between the captures.
  EXPECT_FALSE(one.pictures.front() == one.pictures.back());
  EXPECT_EQ(one.boxes, two.boxes);
  EXPECT_EQ(one.frames, two.frames);
}

}  // namespace
}  // namespace vx
