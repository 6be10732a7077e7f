// Control flow run end to end: nested loops with break and continue, while loops,
// the call depth limit, jumps into another script and the error location.
#include "support/ScriptHarness.h"

namespace vx::script::testing {
namespace {

// LOOP_COUNTER counts from 1 and belongs to the innermost running loop. Outer iteration 2 skips
// both the inner loop and count. Each inner loop adds to inner before it breaks on its third pass.
// The outer break at 4 leaves iteration 5 unrun.
TEST(ControlFlowRun, NestedLoopsWithBreakAndContinue) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int count\nglobal int inner\nglobal int after\n"
             "*SYSTEM_START\n"
             "loop 5\n"
             "  if LOOP_COUNTER == 2\n    continue\n  end\n"
             "  loop 10\n    inner += 1\n    if LOOP_COUNTER == 3\n      break\n    end\n  end\n"
             "  count += 1\n"
             "  if LOOP_COUNTER == 4\n    break\n  end\n"
             "end\n"
             "after = 1\nWAIT 1\n"));
  h.frames(1);
  EXPECT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 3);  // iterations 1, 3 and 4
  EXPECT_EQ(h.var(1), 9);  // three inner iterations each
  // after = 1 shows the outer break resumed at the line past the outer end rather than stopping
  // the script.
  EXPECT_EQ(h.var(2), 1);
  // A loop depth of 0 means every break and continue unwound the loop records it left.
  EXPECT_EQ(taskOf(*h.m().tasks.systemTask()).loopDepth, 0);
}

// break 2 fires in the second outer pass (n runs 1, 2, 3, then 4, 5), so neither loop adds more
// and after copies 5.
TEST(ControlFlowRun, BreakTwoLeavesBothLoops) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int n\nglobal int after\n*SYSTEM_START\n"
             "loop 3\n  loop 3\n    n += 1\n    if n == 5\n      break 2\n    end\n  "
             "end\nend\nafter = n\nWAIT 1\n"));
  h.frames(1);
  EXPECT_EQ(h.var(0), 5);
  EXPECT_EQ(h.var(1), 5);
}

// The bare loop has no count and repeats until its own break at 7, while loop 0 never enters its
// body.
TEST(ControlFlowRun, LoopCountsZeroNegativeAndForever) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int zero\nglobal int negative\nglobal int forever\n*SYSTEM_START\n"
             "loop 0\n  zero += 1\nend\n"
             "loop -5\n  negative += 1\nend\n"
             "loop\n  forever += 1\n  if forever == 7\n    break\n  end\nend\n"));
  h.frames(1);
  EXPECT_EQ(h.var(0), 0);
  EXPECT_EQ(h.var(1), 1);  // any negative count other than forever runs once
  EXPECT_EQ(h.var(2), 7);
}

// The while loop counts i up to 10 and skips the even values, so odd collects 1, 3, 5, 7 and 9;
// with i left at 10 the chain takes the elif branch.
TEST(ControlFlowRun, WhileWithContinueAndElif) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int i\nglobal int odd\nglobal int kind\n*SYSTEM_START\n"
             "while i < 10\n  i += 1\n  if i % 2 == 0\n    continue\n  end\n  odd += 1\nend\n"
             "if i == 3\n  kind = 1\nelif i == 10\n  kind = 2\nelse\n  kind = 3\nend\n"));
  h.frames(1);
  EXPECT_EQ(h.var(1), 5);
  EXPECT_EQ(h.var(2), 2);
}

// The first call comes from SYSTEM_START and the label calls itself while depth is below limit, so
// the deepest nesting equals limit: limit 3 makes calls from call depths 0, 1 and 2 and ends with
// depth 3.
std::string recursion(int limit) {
  return "global int depth\n*SYSTEM_START\ncall rec\nWAIT 1\n"
         "*rec\ndepth += 1\nif depth < " +
         std::to_string(limit) + "\n  call rec\nend\nreturn\n";
}

TEST(ControlFlowRun, SixtyThreeNestedCallsSucceed) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(recursion(63)));
  h.frames(1);
  EXPECT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 63);
  // callDepth back at 0 shows each of the 63 returns popped its frame.
  EXPECT_EQ(taskOf(*h.m().tasks.systemTask()).callDepth, 0);
}

TEST(ControlFlowRun, TheSixtyFourthCallIsRefused) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(recursion(64)));
  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_EQ(h.var(0), 63);  // the 64th call, made at depth 63, is refused
  // The abort message has to name main.vxs, the file that holds the refused call.
  EXPECT_NE(h.lastMessage().find("main.vxs"), std::string::npos) << h.lastMessage();
}

// Integers and strings are numbered separately on both sides: PARAM_INT[1] and [2] get 4 and 5
// while PARAM_STRING[1] gets "hi", and the return fills RESULT_INT[1] with 20 and RESULT_STRING[1]
// with "ok".
TEST(ControlFlowRun, CallPassesAndReturnsValues) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global int a\nglobal int b\nglobal int given3\nglobal string s\nglobal int r\nglobal string "
      "rs\n"
      "global int rgiven2\n*SYSTEM_START\n"
      "call sub(4, 5, \"hi\")\nr = RESULT_INT[1]\nrs = RESULT_STRING[1]\nrgiven2 = "
      "RESULT_INT_GIVEN[2]\nWAIT 1\n"
      "*sub\na = PARAM_INT[1]\nb = PARAM_INT[2]\ngiven3 = PARAM_INT_GIVEN[3]\ns = PARAM_STRING[1]\n"
      "return a * b, \"ok\"\n"));
  h.frames(1);
  EXPECT_FALSE(h.aborted()) << h.lastMessage();
  // Globals are read by declaration order; the two GIVEN flags read 0 because no third integer was
  // passed and no second integer was returned.
  EXPECT_EQ(h.var(0), 4);
  EXPECT_EQ(h.var(1), 5);
  EXPECT_EQ(h.var(2), 0);
  EXPECT_EQ(h.text(3), "hi");
  EXPECT_EQ(h.var(4), 20);
  EXPECT_EQ(h.text(5), "ok");
  EXPECT_EQ(h.var(6), 0);
}

// The goto's label sits in second.vxs, which stays uncompiled until the goto runs and then becomes
// the task's script; its own closing goto keeps the task there after the WAIT.
TEST(ControlFlowRun, GotoLoadsTheLabelsScript) {
  ScriptHarness h;
  ASSERT_TRUE(h.load({{"main.vxs", "global int reached\n*SYSTEM_START\ngoto elsewhere\n"},
                      {"second.vxs", "*elsewhere\nreached = 42\nWAIT 1\ngoto elsewhere\n"}}));
  EXPECT_EQ(h.m().scripts.loaded.size(), 2u);
  EXPECT_FALSE(h.m().scripts.loaded[1]);  // loaded on first use only
  h.frames(1);
  EXPECT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 42);
  ASSERT_TRUE(h.m().scripts.loaded[1]);
  EXPECT_EQ(taskOf(*h.m().tasks.systemTask()).script, 1);
}

TEST(ControlFlowRun, LabelNamesAreResolvedAtLoad) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global string where\n*SYSTEM_START\ngoto target\n*target\nwhere = \"t\"\ncall "
             "target2\nWAIT 1\n"
             "*target2\nreturn\n"));
  const CompiledScript& s = *h.m().scripts.loaded[0];
  int resolved = 0;
  // resolvedLabel runs parallel to the file's arguments, and a negative entry marks an argument
  // that was not resolved to a label.
  for (size_t i = 0; i < s.file.arguments.size(); ++i) resolved += s.resolvedLabel[i] >= 0;
  // A call cannot carry label index 0 (its "unresolved" marker).
  EXPECT_EQ(resolved, h.m().labels.find("target2") == 0 ? 1 : 2);
  h.frames(1);
  EXPECT_EQ(h.text(0), "t");
}

TEST(ControlFlowRun, ScriptErrorNamesFileAndLine) {
  ScriptHarness h;
  ASSERT_TRUE(h.load("global int arr[3]\n*SYSTEM_START\narr[1] = 2\narr[0] = arr[3]\n"));
  h.frames(1);
  ASSERT_TRUE(h.aborted());
  std::string message = h.lastMessage();
  EXPECT_NE(message.find("[対象ファイル]\nmain.vxs\n\n[場所]\n4 行目"), std::string::npos)
      << message;
  EXPECT_TRUE(h.engine->messages.locationReported());
  EXPECT_EQ(h.engine->messages.reportedLocation().line, 4);
}

TEST(ControlFlowRun, ReturnInSystemTaskWithoutCallStopsAtTheLastRealLine) {
  // The compiler ends scripts with a return; running into it names the script's last
  // line that holds anything, never one past the end of the file.
  for (const char* ending : {"", "\n", "\n\n  \n"}) {
    ScriptHarness h;
    ASSERT_TRUE(h.load("global int x\n*SYSTEM_START\nx = 1" + std::string(ending)));
    h.frames(1);
    EXPECT_TRUE(h.aborted());
    EXPECT_EQ(h.var(0), 1);
    EXPECT_EQ(h.engine->messages.reportedLocation().line, 3) << h.lastMessage();
  }
}

TEST(ControlFlowRun, CallsCarrySixteenValuesOfEachKindBothWays) {
  std::string values, results;
  // For i = 16 the call passes 160, 16.5 and "s16" and the return builds 161, 33.0 and "s16!"; the
  // kinds interleave, so each kind's index counts only its own values.
  for (int i = 1; i <= 16; ++i) {
    values += (i > 1 ? ", " : "") + std::to_string(i * 10) + ", " + std::to_string(i) + ".5, \"s" +
              std::to_string(i) + "\"";
    results += (i > 1 ? ", " : "") + std::string("PARAM_INT[") + std::to_string(i) +
               "] + 1, PARAM_REAL[" + std::to_string(i) + "] * 2, PARAM_STRING[" +
               std::to_string(i) + "] + \"!\"";
  }
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global int i16\nglobal int given16\nglobal real r16\nglobal string s16\n"
      "global int ri16\nglobal int rgiven16\nglobal real rr16\nglobal string rs16\n*SYSTEM_START\n"
      "call sub(" +
      values +
      ")\n"
      "ri16 = RESULT_INT[16]\nrgiven16 = RESULT_GIVEN[16]\nrr16 = RESULT_REAL[16]\nrs16 = "
      "RESULT_STRING[16]\nWAIT 1\n"
      "*sub\ni16 = PARAM_INT[16]\ngiven16 = PARAM_GIVEN[16]\nr16 = PARAM_REAL[16]\ns16 = "
      "PARAM_STRING[16]\n"
      "return " +
      results + "\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 160);
  EXPECT_EQ(h.var(1), 1);
  EXPECT_EQ(h.real(2), 16.5);
  EXPECT_EQ(h.text(3), "s16");
  EXPECT_EQ(h.var(4), 161);
  EXPECT_EQ(h.var(5), 1);
  EXPECT_EQ(h.real(6), 33.0);
  EXPECT_EQ(h.text(7), "s16!");
}

}  // namespace
}  // namespace vx::script::testing
