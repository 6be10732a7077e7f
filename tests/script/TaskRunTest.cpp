// Tasks end to end: run order by key, same-frame starts with the resume key, frame
// and time waits, run switches, ending tasks and the snapshot round trip.
#include "platform/headless/Headless.h"
#include "support/ScriptHarness.h"

namespace vx::script::testing {
namespace {

constexpr const char* kIdle = "*idle\nWAIT 1\ngoto idle\n";

TEST(TaskRun, HigherKeysRunFirstAndEqualKeysLaterFirst) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(std::string("global int trace[12]\nglobal int n\n*SYSTEM_START\n"
                                 "TASK_START \"a\", label=\"wa\", order=5\n"
                                 "TASK_START \"b\", label=\"wb\", order=50\n"
                                 "TASK_START \"c\", label=\"wc\", order=50\n"
                                 "goto idle\n") +
                     kIdle +
                     "*wa\ntrace[n] = 1\nn += 1\nWAIT 1\ngoto wa\n"
                     "*wb\ntrace[n] = 2\nn += 1\nWAIT 1\ngoto wb\n"
                     "*wc\ntrace[n] = 3\nn += 1\nWAIT 1\ngoto wc\n"));
  h.frames(2);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // Frame 1: the pass had two children when it began, so after SYSTEM only the first
  // child (now "a") is visited. Frame 2: c (later, same key) before b, then a.
  std::vector<int64_t> trace;
  for (int i = 0; i < h.var(1); ++i) trace.push_back(h.var(0, i));
  EXPECT_EQ(trace, (std::vector<int64_t>{1, 3, 2, 1}));
}

// A pass counts positions, not tasks: ending a task below the running one pulls the
// running one down into the next position, so it is visited again; a task started
// below the running one takes over its (already visited) position and first runs in
// the next frame.
TEST(TaskRun, TasksEndedOrStartedDuringAPassShiftThePositionsStillToCome) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load(std::string("global int trace[16]\nglobal int n\nglobal int ended\nglobal int made\n"
                         "*SYSTEM_START\n"
                         "TASK_START \"a\", label=\"wa\", order=10\n"
                         "TASK_START \"b\", label=\"wb\", order=20\n"
                         "TASK_START \"c\", label=\"wc\", order=30\n"
                         "goto idle\n") +
             kIdle +
             "*wa\ntrace[n] = 1\nn += 1\nWAIT 1\ngoto wa\n"
             "*wb\ntrace[n] = 2\nn += 1\nWAIT 1\ngoto wb\n"
             "*wd\ntrace[n] = 4\nn += 1\nWAIT 1\ngoto wd\n"
             "*wc\n"
             "if FRAME_COUNT == 2 && ended == 0\n  ended = 1\n  TASK_END \"a\"\nend\n"
             "if FRAME_COUNT == 3 && made == 0\n  made = 1\n  TASK_START \"d\", label=\"wd\", "
             "order=25\nend\n"
             "trace[n] = 3\nn += 1\nWAIT 1\ngoto wc\n"));
  h.frames(4);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  std::vector<int64_t> trace;
  for (int i = 0; i < h.var(1); ++i) trace.push_back(h.var(0, i));
  EXPECT_EQ(trace, (std::vector<int64_t>{
                       1,        // frame 1: of the two positions at the start, only a's remains
                       3, 3, 2,  // frame 2: c ends a and slides into its own next position
                       3, 2,     // frame 3: c starts d, which takes c's visited position
                       3, 4, 2,  // frame 4: d between c and b
                   }));
}

std::string startInSameFrame(bool now) {
  return std::string(
             "global int sframe\nglobal int cframe\n*SYSTEM_START\n"
             "TASK_START \"s\", label=\"starter\", order=1\ngoto idle\n") +
         kIdle + "*starter\nsframe = FRAME_COUNT\nTASK_START \"c\", label=\"worker\", order=60" +
         (now ? ", now=1" : "") +
         "\n*sidle\nWAIT 1\ngoto sidle\n"
         "*worker\ncframe = FRAME_COUNT\n*cidle\nWAIT 1\ngoto cidle\n";
}

TEST(TaskRun, StartNowRunsTheTaskInTheSameFrame) {
  for (bool now : {true, false}) {
    ScriptHarness h;
    ASSERT_TRUE(h.load(startInSameFrame(now)));
    h.frames(3);
    ASSERT_FALSE(h.aborted()) << h.lastMessage();
    EXPECT_EQ(h.var(0), 1);
    EXPECT_EQ(h.var(1), now ? 1 : 2) << "now=" << now;
  }
}

TEST(TaskRun, FrameAndTimeWaits) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global int step\n*SYSTEM_START\nWAIT frames=3\nstep = 1\nWAIT ms=100\nstep = 2\nWAIT 1\n"));
  auto* control = platform::headlessControl(h.engine->platform);
  ASSERT_NE(control, nullptr);
  h.frames(1);
  EXPECT_EQ(h.var(0), 0);
  h.frames(2);
  EXPECT_EQ(h.var(0), 0);
  h.frames(1);  // three frames after the wait began
  EXPECT_EQ(h.var(0), 1);
  control->advance(60);
  h.frames(1);
  EXPECT_EQ(h.var(0), 1);
  control->advance(40);
  h.frames(1);
  EXPECT_EQ(h.var(0), 2);
}

TEST(TaskRun, RunSwitchesAndEnding) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load(std::string("global int ticks\nglobal int count\nglobal int gone\n*SYSTEM_START\n"
                         "TASK_START \"w\", label=\"worker\", run1=1, run2=2\n"
                         "TASK_START \"x\", label=\"ender\"\n"
                         "count = TASK_COUNT\nWAIT 1\nWAIT 1\ncount = TASK_COUNT\ngoto idle\n") +
             kIdle + "*worker\nticks += 1\nWAIT 1\ngoto worker\n*ender\nTASK_END\ngone = 1\n"));
  h.frames(3);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 0);  // switches 1 & 2 == 0: never runs
  EXPECT_EQ(h.var(1), 3);  // SYSTEM, the set and w once x has ended itself
  EXPECT_EQ(h.var(2), 0);  // nothing after TASK_END runs
}

TEST(TaskRun, SnapshotRoundTripRestoresLoopsAndBlocks) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global string snap\nglobal int phase\nglobal int hits\nglobal int len\n*SYSTEM_START\n"
      "loop 3\n  hits += 1\n  if hits == 2\n    TASK_INFO result=snap, snapshot=1\n  end\nend\n"
      "phase += 1\n"
      "if phase == 1\n  TASK_START snapshot=snap\nend\n"
      "WAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // Restored inside the second iteration: one more iteration, then phase 2.
  EXPECT_EQ(h.var(2), 4);
  EXPECT_EQ(h.var(1), 2);
  std::string snap = h.text(0);
  ASSERT_GE(snap.size(), 8u);
  EXPECT_EQ(snap.substr(0, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08"));
  EXPECT_EQ(snap.substr(snap.size() - 8), "main.vxs");
}

TEST(TaskRun, DamagedSnapshotIsRefused) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global string snap\n*SYSTEM_START\nTASK_INFO result=snap, snapshot=1\n"
             "snap = \"x\" + snap\nTASK_START snapshot=snap\nWAIT 1\n"));
  h.frames(1);
  EXPECT_TRUE(h.aborted());
}

}  // namespace
}  // namespace vx::script::testing
