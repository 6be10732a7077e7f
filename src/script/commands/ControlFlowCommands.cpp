// Labels, calls and returns, conditional blocks and counted loops. Structural targets
// are instruction indices the compiler stored in argument length fields.
#include <array>

#include "messages/MessageNumbers.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {
// Runs the structural commands by editing the current task's state: the block stack (blocks,
// blockDepth), the loop stack (loops, loopDepth), the call frames (callDepth) and t.index, which a
// handler overwrites to jump. Targets are read with targetOf, where 0 means none. IF pushes a
// block entry that ELSE, JUMP_BLOCK_END, BREAK, CONTINUE and END consume. LOOP pushes a loop entry
// that the loop end, LOOP_BREAK and LOOP_CONTINUE consume. CALL saves the caller's position and
// depths in its frame before entering the label, RETURN restores the position from it, and GOTO
// resets the depths from the label's record.
constexpr auto kCall = command("CALL"), kReturn = command("RETURN"), kIf = command("IF"),
               kElse = command("ELSE"), kLoop = command("LOOP"),
               kLabelExists = command("LABEL_EXISTS");
// BREAK, CONTINUE, LOOP_BREAK and LOOP_CONTINUE share one parameter list.
constexpr int kLevels = command("BREAK").param("levels");
// The loop-break handlers read levels with the BREAK parameter number, so both lists must give it
// the same number.
static_assert(kLevels == command("LOOP_BREAK").param("levels"));

// Where the first integer, real and text of CALL and RETURN sit: value i (from 1) is
// parameter first + i - 1.
struct ValueLayout {
  int integers, reals, texts;
};
consteval ValueLayout layoutOf(Command c) {
  return {c.param("int1"), c.param("real1"), c.param("str1")};
}

// Takes the bound values of a CALL or RETURN into v (value i at index i). False when a
// real's evaluation stopped the run.
bool takeValues(ScriptMachine& m, CallValues& v, CallValueCounts counts, ValueLayout at) {
  // Clearing every given flag keeps values from an earlier call from reading as given. Index 0 is
  // never filled.
  v.integerGiven.fill(0);
  v.realGiven.fill(0);
  v.stringGiven.fill(0);
  v.integerCount = static_cast<uint8_t>(counts.integers);
  v.realCount = static_cast<uint8_t>(counts.reals);
  v.stringCount = static_cast<uint8_t>(counts.strings);
  for (int i = 1; i <= counts.integers; ++i) {
    v.integerGiven[i] = m.args.has(at.integers - 1 + i);
    v.integers[i] = m.args.value(at.integers - 1 + i, 0);
  }
  for (int i = 1; i <= counts.reals; ++i) {
    v.realGiven[i] = m.args.has(at.reals - 1 + i);
    v.reals[i] = m.args.real(at.reals - 1 + i, 0.0);
    // Only real values are checked after evaluation. Integers come from value() and texts from
    // text() without a stop check.
    if (evaluationStopped(m)) return false;
  }
  for (int i = 1; i <= counts.strings; ++i) {
    v.stringGiven[i] = m.args.has(at.texts - 1 + i);
    v.strings[i].assign(m.args.text(at.texts - 1 + i));
  }
  return true;
}

// Assumes a current task is set whenever a control-flow handler runs.
ScriptTask& task(ScriptMachine& m) {
  return *m.run.currentTask;
}

// Looks a label up by the text of an argument; -1 after a message.
int32_t labelByName(ScriptMachine& m, const ArgumentRecord& r) {
  // The name is evaluated into a fixed buffer, and its length comes from evalString rather than a
  // terminator.
  std::array<char, Evaluator::kBufferBytes> name{};
  size_t n = m.evaluator.evalString(m.expressionOf(r), name.data());
  if (evaluationStopped(m)) return -1;
  int32_t label = m.labels.find(std::string_view(name.data(), n));
  if (label < 0) m.reportError(msg::kNoLabel, {std::string(name.data(), n)});
  return label;
}

int64_t levels(ScriptMachine& m, int slot) {
  if (m.args.bind(slot) != 0) return -1;
  // BREAK, CONTINUE and the loop-break handlers leave one level when "levels" is absent.
  return m.args.value(kLevels, 1);
}

// The number of open blocks BREAK or CONTINUE leaves: 0 when there is nothing to do,
// -1 after a message (the bind failed, or more blocks than are open).
int64_t blocksToLeave(ScriptMachine& m, const ScriptTask& t, int slot, const char* command) {
  const int64_t n = levels(m, slot);
  if (m.engineAborted()) return -1;
  // Zero or negative levels make the command do nothing.
  if (n <= 0) return 0;
  if (n > t.blockDepth) {
    m.reportError(msg::kNoOpeningBlock, {std::string(command), std::string("IF")});
    return -1;
  }
  return n;
}

}  // namespace

int8_t gotoLabel(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  auto a = m.currentArguments();
  if (a.empty()) return fail(m, msg::kNoLabel, {std::string()});
  // The compiler-resolved label is tried first; the lookup by evaluated name is only the fallback.
  int32_t index = t.view->resolvedLabelOf(a[0]);
  if (index < 0 && (index = labelByName(m, a[0])) < 0) return -1;
  const Label& label = *m.labels.at(index);
  // The task's depths are set to the label's recorded depths, so jumping into or out of blocks
  // changes the stack heights to match.
  int blocks = label.blockDepth, loops = label.loopDepth;
  if (t.callDepth > 0) {
    // Labels inside a called routine count from the caller's open blocks and loops.
    const CallFrame& caller = t.frame(t.callDepth - 1);
    blocks += caller.blockDepth;
    loops += caller.loopDepth;
  }
  // For loops the limit is reached at kMaxLoops + 1 counted levels; blocks may go up to
  // kMaxBlocks.
  if (loops >= kMaxLoops + 1) return fail(m, msg::kDepthLimit, {int64_t{kMaxLoops + 1}});
  if (blocks > kMaxBlocks) return fail(m, msg::kDepthLimit, {int64_t{kMaxBlocks + 1}});
  t.blockDepth = blocks;
  t.loopDepth = loops;
  if (!m.enterLabel(t, index)) return -1;
  return 0;
}

int8_t callLabel(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  constexpr ValueLayout kLayout = layoutOf(kCall);
  constexpr int kLabel = kCall.param("label");
  if (m.args.bind(kCall.slot, true) != 0) return -1;
  // The check comes before any frame is written, so a call past the limit leaves the frames
  // unchanged.
  if (t.callDepth >= kMaxCallDepth) return fail(m, msg::kDepthLimit, {int64_t{kMaxCallDepth + 1}});
  CallValueCounts counts = callValueCounts(m.currentInstruction().valueCount);
  int32_t index = -1;
  if (const ArgumentRecord* r = m.args.record(kLabel)) index = t.view->resolvedLabelOf(*r);
  if (index < 0) {
    index = m.labels.find(m.args.text(kLabel));
    if (index < 0) return fail(m, msg::kNoLabel, {std::string(m.args.text(kLabel))});
  }
  // Values go into the frame one above the current one, which becomes the callee's frame once
  // callDepth is incremented.
  if (!takeValues(m, t.frame(t.callDepth + 1).received, counts, kLayout)) return -1;
  CallFrame& caller = t.frame(t.callDepth);
  // The caller resumes at the instruction after CALL, in the script it was running.
  caller.returnIndex = m.run.currentIndex + 1;
  caller.returnScript = t.script;
  caller.line = t.view->lineOf(m.run.currentIndex);
  caller.blockDepth = static_cast<uint8_t>(t.blockDepth);
  caller.loopDepth = static_cast<uint8_t>(t.loopDepth);
  ++t.callDepth;
  if (!m.enterLabel(t, index)) return -1;
  return 0;
}

int8_t returnFromCall(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  // At call depth 0 a system task reports a RETURN without CALL; any other task is ended and the
  // handler returns 1.
  if (t.callDepth == 0) {
    if (t.system)
      return fail(m, msg::kNoOpeningBlock, {std::string("RETURN"), std::string("CALL")});
    m.tasks.end(*m.run.currentNode);
    return 1;
  }
  constexpr ValueLayout kLayout = layoutOf(kReturn);
  if (m.args.bind(kReturn.slot) != 0) return -1;
  CallValueCounts counts = callValueCounts(m.currentInstruction().valueCount);
  // Returned values are written into the caller's frame before the depth drops, so the caller
  // finds them in its own frame.
  if (!takeValues(m, t.frame(t.callDepth - 1).returned, counts, kLayout)) return -1;
  --t.callDepth;
  const CallFrame& caller = t.frame(t.callDepth);
  // The caller's script is entered before the index is set, so the index refers to that script's
  // instructions.
  if (!m.enterScript(t, caller.returnScript)) return -1;
  t.index = caller.returnIndex;
  return 0;
}

int8_t ifBlock(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  auto a = m.currentArguments();
  if (t.blockDepth >= kMaxBlocks) return fail(m, msg::kDepthLimit, {int64_t{kMaxBlocks + 1}});
  int32_t next = targetOf(a, kIf.param("next")), end = targetOf(a, kIf.param("end"));
  // The entry records the loop depth, the IF's own index (the target for CONTINUE) and the end
  // target.
  t.blocks[t.blockDepth++] = BlockEntry{static_cast<uint8_t>(t.loopDepth), m.run.currentIndex, end};
  int64_t condition =
      a.empty() ? 0 : m.evaluator.integerByKind(a[0].evalKind, m.expressionOf(a[0]));
  if (evaluationStopped(m)) return -1;
  // A false condition, including a missing condition argument, jumps to the next branch, or to the
  // end when there is no next branch.
  if (condition == 0) t.index = next != 0 ? next : end;
  return 0;
}

int8_t elseBranch(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  if (t.blockDepth == 0)
    return fail(m, msg::kNoOpeningBlock, {std::string("ELSE"), std::string("IF")});
  auto a = m.currentArguments();
  // An ELSE without a condition lets execution fall into its body.
  if (a.empty()) return 0;
  int64_t condition = m.evaluator.integerByKind(a[0].evalKind, m.expressionOf(a[0]));
  if (evaluationStopped(m)) return -1;
  if (condition == 0) {
    int32_t next = targetOf(a, kElse.param("next"));
    t.index = next != 0 ? next : t.blocks[t.blockDepth - 1].end;
  }
  return 0;
}

int8_t jumpBlockEnd(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  if (t.blockDepth == 0)
    return fail(m, msg::kNoOpeningBlock, {std::string("JUMP_BLOCK_END"), std::string("IF")});
  t.index = t.blocks[t.blockDepth - 1].end;
  return 0;
}

int8_t breakBlocks(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  const int64_t n = blocksToLeave(m, t, command("BREAK").slot, "BREAK");
  if (n <= 0) return static_cast<int8_t>(n);
  // The outermost block being left stays on the stack, so its END pops it. Example: depth 3 with n
  // 2 leaves depth 2 and jumps to blocks[1].end.
  t.blockDepth = t.blockDepth - static_cast<int>(n) + 1;
  const BlockEntry& b = t.blocks[t.blockDepth - 1];
  t.index = b.end;
  t.loopDepth = b.loopDepth;
  return 0;
}

int8_t continueBlock(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  const int64_t n = blocksToLeave(m, t, command("CONTINUE").slot, "CONTINUE");
  if (n <= 0) return static_cast<int8_t>(n);
  // Jumps back to the IF instruction of the block n levels out and pops it, so rerunning the IF
  // pushes it again. Example: depth 3 with n 1 returns to blocks[2].start with depth 2.
  const BlockEntry& b = t.blocks[t.blockDepth - n];
  t.index = b.start;
  t.loopDepth = b.loopDepth;
  t.blockDepth -= static_cast<int>(n);
  return 0;
}

int8_t endBlock(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  if (t.blockDepth == 0)
    return fail(m, msg::kNoOpeningBlock, {std::string("END"), std::string("IF")});
  --t.blockDepth;
  // A zero end marks the popped slot as unused.
  t.blocks[t.blockDepth].end = 0;
  return 0;
}

int8_t loopStart(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  auto a = m.currentArguments();
  if (t.loopDepth >= kMaxLoops) return fail(m, msg::kDepthLimit, {int64_t{kMaxLoops + 1}});
  int64_t count = a.empty() ? 0 : m.evaluator.integerByKind(a[0].evalKind, m.expressionOf(a[0]));
  if (evaluationStopped(m)) return -1;
  int32_t end = targetOf(a, kLoop.param("end"));
  LoopEntry& l = t.loops[t.loopDepth++];
  // The body starts after the LOOP instruction with the counter at 1. A count of 0, including a
  // missing argument, jumps straight to the end.
  l = LoopEntry{static_cast<uint8_t>(t.blockDepth), m.run.currentIndex + 1, end, 1, count};
  if (count == 0) {
    l.counter = 0;
    l.count = 0;
    t.index = end;
  }
  return 0;
}

int8_t loopEnd(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  if (t.loopDepth == 0) return fail(m, msg::kNoLoop);
  LoopEntry& l = t.loops[t.loopDepth - 1];
  // With count 3 the body runs for counters 1, 2 and 3, and the pass with counter 3 exits. A count
  // of -1 never exits here, and any other negative count exits after one pass.
  if (l.count != -1 && l.counter >= l.count) {
    --t.loopDepth;
    l.counter = 0;
    l.count = 0;
    l.bodyStart = 0;
    return 0;
  }
  ++l.counter;
  t.index = l.bodyStart;
  // Each iteration restores the block depth recorded at LOOP, discarding blocks left open in the
  // body.
  t.blockDepth = l.blockDepth;
  return 0;
}

namespace {
int8_t leaveLoops(Engine& e, int slot, bool keepCount) {
  ScriptMachine& m = e.script;
  ScriptTask& t = task(m);
  int64_t n = levels(m, slot);
  if (m.engineAborted()) return -1;
  if (n <= 0) return 0;
  if (n > t.loopDepth)
    return fail(m, msg::kNoOpeningBlock,
                {std::string(keepCount ? "LOOP_CONTINUE" : "LOOP_BREAK"), std::string("LOOP")});
  // The target loop stays on the stack and control jumps to its end. Zeroing count and counter for
  // LOOP_BREAK makes the loop end's test 0 >= 0 pop it. LOOP_CONTINUE keeps both, so the loop end
  // counts normally.
  t.loopDepth = t.loopDepth - static_cast<int>(n) + 1;
  LoopEntry& l = t.loops[t.loopDepth - 1];
  t.index = l.end;
  t.blockDepth = l.blockDepth;
  if (!keepCount) {
    l.counter = 0;
    l.count = 0;
  }
  return 0;
}
}  // namespace

int8_t loopBreak(Engine& e) {
  return leaveLoops(e, command("LOOP_BREAK").slot, false);
}
int8_t loopContinue(Engine& e) {
  return leaveLoops(e, command("LOOP_CONTINUE").slot, true);
}

int8_t labelExists(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kLabelExists.slot) != 0) return -1;
  // Without "test" nothing is stored.
  if (!m.args.has(kLabelExists.param("test"))) return 0;
  int64_t found = m.labels.find(m.args.text(kLabelExists.param("label"))) >= 0 ? 1 : 0;
  m.storeNumber(m.args.destination(kLabelExists.param("result")), found);
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::script::commands
