// Task commands: start (create, re-key, restart, restore), end, information, the
// wait command and the end of the run.
#include "messages/MessageNumbers.h"
#include "platform/Platform.h"
#include "script/TaskSnapshot.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

// Implements the script commands that manage tasks: starting, re-keying or restarting a task at a
// label, ending one, reading one fact about a task, waiting, and ending the run. Each command
// first binds its arguments for its own slot with m.args.bind and returns -1 if that fails. Named
// tasks are resolved through namedTask into a TaskNode of m.tasks. Otherwise the commands act on
// the shared m.run state, whose currentNode and currentTask are the default target. taskStart,
// wait and exitRun leave requests for the main loop in fields such as rerunRequest, resumeKey,
// waitFrames, waitUntil and process.abortFlag.
constexpr auto kTaskStart = command("TASK_START"), kTaskEnd = command("TASK_END"),
               kTaskInfo = command("TASK_INFO"), kWait = command("WAIT"), kExit = command("EXIT");

// Resolves the task name argument to a task node. Returns false after a message;
// `node` is nullptr when the task does not exist.
bool namedTask(ScriptMachine& m, int nameParam, std::string& full, TaskNode*& node) {
  ResolvedPath resolved = m.tasks.resolve(m.args.text(nameParam));
  // A negative kind is a resolution failure, reported from the resolver's own failure record.
  if (resolved.kind < 0) {
    reportFailure(m.host.messages(), resolved.failure, true);
    return false;
  }
  full = std::move(resolved.path);
  // Kind 1 is refused with kPathIsSet, so only other kinds reach the lookup.
  if (resolved.kind == 1) {
    m.reportError(msg::kPathIsSet, {full});
    return false;
  }
  node = m.tasks.find(full, false);
  return true;
}

// Applies the order argument's assignment operator to the current key. Operator 0 and unknown
// operators replace the key, 1 adds, 2 subtracts, 3 multiplies and 4 divides. Arithmetic goes
// through uint64_t, so overflow wraps instead of being undefined. Only results of operators 2 to 4
// are raised to at least 1: current 5, value 7 and op 2 give -2, which is returned as 1, while op
// 1 returns its sum as it is.
int64_t combineKey(int64_t current, int64_t value, uint8_t op) {
  int64_t key = current;
  switch (op) {
    case 0:
      return value;
    case 1:
      key = static_cast<int64_t>(static_cast<uint64_t>(current) + static_cast<uint64_t>(value));
      return key;
    case 2:
      key = static_cast<int64_t>(static_cast<uint64_t>(current) - static_cast<uint64_t>(value));
      break;
    case 3:
      key = static_cast<int64_t>(static_cast<uint64_t>(current) * static_cast<uint64_t>(value));
      break;
    case 4:
      // A zero divisor leaves the key unchanged. Dividing by -1 negates through unsigned
      // arithmetic, so INT64_MIN wraps to itself instead of overflowing, and the result is then
      // raised to 1.
      if (value == 0) return current;
      key =
          value == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(current)) : current / value;
      break;
    default:
      return value;
  }
  return key < 1 ? 1 : key;
}

}  // namespace

// Acts on the current task unless a name is given, and returns 0 on success. A task that does not
// exist is created only when a label is given, because only then does it have somewhere to start.
int8_t taskStart(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kName = kTaskStart.param("name"), kOrder = kTaskStart.param("order"),
                kNow = kTaskStart.param("now"), kLabel = kTaskStart.param("label");
  if (m.args.bind(kTaskStart.slot) != 0) return -1;
  std::string full;
  TaskNode* node = m.run.currentNode;
  if (m.args.has(kName)) {
    if (!namedTask(m, kName, full, node)) return -1;
  }
  // With now, the order value becomes a resume key instead of a new order key, so giving both
  // leaves keyed false.
  const bool keyed = m.args.has(kOrder) && !m.args.has(kNow);
  // A missing task combines against key 1; for example, op 1 with order 4 gives 5.
  int64_t key =
      combineKey(node ? node->orderKey : 1, m.args.value(kOrder), m.args.assignOperator(kOrder));
  int32_t label = -1;
  if (m.args.has(kLabel)) {
    label = m.labels.find(m.args.text(kLabel));
    if (label < 0) return fail(m, msg::kNoLabel, {std::string(m.args.text(kLabel))});
  }
  if (!node) {
    if (label < 0) return fail(m, msg::kNoTask, {full});
    std::string missing;
    // On failure create fills missing with the name that gets reported.
    node = m.tasks.create(full, keyed ? key : 1, missing);
    if (!node) return fail(m, msg::kMissingSet, {missing});
  } else if (keyed) {
    m.tasks.rekey(*node, key);
  }
  ScriptTask& t = taskOf(*node);
  if (label >= 0) {
    const Label& l = *m.labels.at(label);
    // If enterLabel fails, the command stops before any depth or parameter is reset.
    if (!m.enterLabel(t, label)) return -1;
    // A (re)started task begins afresh at the label's depths.
    t.callDepth = 0;
    t.blockDepth = l.blockDepth;
    // A loop depth at or above kMaxLoops is stored as 0.
    t.loopDepth = l.loopDepth < kMaxLoops ? l.loopDepth : 0;
    t.waitFrames = 0;
    t.waitUntil = 0;
    t.integerParameters.fill(0);
    t.realParameters.fill(0.0);
    for (auto& s : t.stringParameters) s.clear();
    // int1 ... int10 and real1 ... real10 become the task's parameters 1 ... 10.
    constexpr int kInt1 = kTaskStart.param("int1"), kReal1 = kTaskStart.param("real1");
    for (int i = 1; i <= 10; ++i) {
      // Parameter slot 0 keeps the 0 from the fill above, and arguments that are not given default
      // to 0.
      t.integerParameters[i] = m.args.value(kInt1 - 1 + i, 0);
      // The real parameters take the integer argument values converted to double.
      t.realParameters[i] = static_cast<double>(m.args.value(kReal1 - 1 + i, 0));
    }
  }
  constexpr int kRun1 = kTaskStart.param("run1"), kRun2 = kTaskStart.param("run2"),
                kSnapshot = kTaskStart.param("snapshot");
  if (m.args.has(kRun1)) t.runSwitch1 = static_cast<uint8_t>(m.args.value(kRun1));
  if (m.args.has(kRun2)) t.runSwitch2 = static_cast<uint8_t>(m.args.value(kRun2));
  // The snapshot is read after the label reset and the run switches, so whatever it restores is
  // not reset again afterwards.
  if (m.args.has(kSnapshot) && readTaskSnapshot(m, t, m.args.text(kSnapshot)) != 0) return -1;
  if (m.args.has(kNow)) {
    m.run.rerunRequest = 1;
    // The raw order value, not the combined key, becomes resumeKey.
    if (m.args.has(kOrder)) m.run.resumeKey = m.args.value(kOrder);
  }
  return 0;
}

// Ending the current task by omitting the name returns 1. A named task returns -1 when it was the
// current task and 0 otherwise, and system tasks are refused with kSystemTask.
int8_t taskEnd(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kName = kTaskEnd.param("name");
  if (m.args.bind(kTaskEnd.slot) != 0) return -1;
  if (!m.args.has(kName)) {
    if (m.run.currentTask->system) return fail(m, msg::kSystemTask);
    m.tasks.end(*m.run.currentNode);
    return 1;
  }
  std::string full;
  TaskNode* node = nullptr;
  if (!namedTask(m, kName, full, node)) return -1;
  // The system check comes before the existence check, and each fails with its own message.
  if (node && taskOf(*node).system) return fail(m, msg::kSystemTask);
  if (!node) return fail(m, msg::kNoTask, {full});
  bool self = node == m.run.currentNode;
  m.tasks.end(*node);
  return self ? -1 : 0;
}

// Stores one fact about the named or current task into the result variable, or storeEmpty when no
// such task exists. Text selectors write only into a string destination, and the others go through
// storeNumber.
int8_t taskInfo(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kName = kTaskInfo.param("name");
  if (m.args.bind(kTaskInfo.slot) != 0) return -1;
  TaskNode* node = m.run.currentNode;
  std::string full;
  if (m.args.has(kName) && !namedTask(m, kName, full, node)) return -1;
  VariableReference dest = m.args.destination(kTaskInfo.param("result"));
  const Variable* dv = m.variables.find(dest.variable);
  bool textDest = dv && dv->kind == kKindString;
  if (!node) {
    m.storeEmpty(dest);
    return m.engineAborted() ? -1 : 0;
  }
  const ScriptTask& t = taskOf(*node);
  bool current = node == m.run.currentNode;
  // The current task's live position is m.run.currentIndex, while any other task reports its saved
  // index.
  int32_t index = current ? m.run.currentIndex : t.index;
  int32_t line = t.view ? t.view->lineOf(index) : 0;
  auto number = [&](int64_t v) { m.storeNumber(dest, v); };
  auto name = [&](std::string_view s) {
    if (textDest) m.storeText(dest, s);
  };
  // frames[0] is the outermost call frame, so the call_* selectors report where the first call was
  // made. Outside any call they fall back to the task's own script and line.
  const CallFrame* outer = t.callDepth > 0 ? t.frames[0].get() : nullptr;
  // The lowest-numbered selector given decides what is read.
  constexpr int kFirstSelector = kTaskInfo.param("exists"),
                kLastSelector = kTaskInfo.param("snapshot");
  int sel = kFirstSelector;
  while (sel <= kLastSelector && !m.args.has(sel)) ++sel;
  switch (sel) {
    case kTaskInfo.param("exists"):
      // exists only ever stores 1 and cannot go into a string destination.
      if (textDest) return fail(m, msg::kKindMismatch);
      number(1);
      break;
    case kTaskInfo.param("run1"):
      number(t.runSwitch1);
      break;
    case kTaskInfo.param("run2"):
      number(t.runSwitch2);
      break;
    case kTaskInfo.param("order"):
      number(node->orderKey);
      break;
    case kTaskInfo.param("script_name"):
      name(m.scriptName(t.script));
      break;
    case kTaskInfo.param("script_number"):
      number(t.script);
      break;
    case kTaskInfo.param("line"):
      number(line);
      break;
    case kTaskInfo.param("call_script_name"):
      name(m.scriptName(outer ? outer->returnScript : t.script));
      break;
    case kTaskInfo.param("call_script_number"):
      number(outer ? outer->returnScript : t.script);
      break;
    case kTaskInfo.param("call_line"):
      number(outer ? outer->line : line);
      break;
    case kTaskInfo.param("marker_a"):
      number(t.markerA);
      break;
    case kTaskInfo.param("marker_b"):
      number(t.markerB);
      break;
    case kTaskInfo.param("block_depth"):
      number(t.blockDepth);
      break;
    case kTaskInfo.param("call_depth"):
      number(t.callDepth);
      break;
    case kTaskInfo.param("loop_depth"):
      number(t.loopDepth);
      break;
    case kTaskInfo.param("snapshot"):
      if (textDest) m.storeText(dest, writeTaskSnapshot(m, t));
      break;
    // When no selector is given, sel runs past kLastSelector, nothing is stored and 0 is returned.
    default:
      break;
  }
  return m.engineAborted() ? -1 : 0;
}

// frames takes precedence over ms. Either one, when nonzero, sets the current task's wait and
// returns 1; when neither is set the command returns 0.
int8_t wait(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWait.slot) != 0) return -1;
  ScriptTask& t = *m.run.currentTask;
  if (int64_t frames = m.args.value(kWait.param("frames")); frames != 0) {
    t.waitFrames = static_cast<int32_t>(frames);
    return 1;
  }
  if (int64_t ms = m.args.value(kWait.param("ms")); ms != 0) {
    // Tick arithmetic is 32-bit and wraps. A deadline that lands on 0 is stored as 1, so it never
    // equals the 0 that taskStart uses for a cleared wait.
    uint32_t until = e.platform.ticks() + static_cast<uint32_t>(ms);
    t.waitUntil = until != 0 ? until : 1;
    return 1;
  }
  return 0;
}

// While the host is paused, parks the current task at its instruction and returns 1. Otherwise it
// runs the instruction through the second dispatch table of the task's view and returns that
// result.
int8_t pauseAwarePrologue(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.host.paused()) {
    // The pause began inside this pass. The task stops before its instruction; the
    // main loop holds the frames that follow (no wait counts down, no frame is
    // counted) and the instruction runs in the first frame after the pause.
    m.run.currentTask->index = m.run.currentIndex;
    return 1;
  }
  return m.run.currentTask->view->dispatch[1][m.run.currentIndex](e);
}

// Sets the abort flag and returns 1. restart, when given, keeps only its low byte, so 0x1234
// becomes 0x34.
int8_t exitRun(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kRestart = kExit.param("restart");
  if (m.args.bind(kExit.slot) != 0) return -1;
  if (m.args.has(kRestart))
    e.process.restartRequest = static_cast<uint8_t>(m.args.value(kRestart) & 0xFF);
  e.process.abortFlag = 1;
  return 1;
}

}  // namespace vx::script::commands
