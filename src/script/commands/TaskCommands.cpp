// Task commands: start (create, re-key, restart, restore), end, information, the
// wait command and the end of the run.
#include "platform/Platform.h"
#include "messages/MessageNumbers.h"
#include "script/TaskSnapshot.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

constexpr int kTaskStartSlot = 95, kTaskEndSlot = 96, kTaskInfoSlot = 97, kWaitSlot = 104, kExitSlot = 13;

// Resolves parameter 0 to a task node. Returns false after a message; `node` is
// nullptr when the task does not exist.
bool namedTask(ScriptMachine& m, std::string& full, TaskNode*& node) {
  ResolvedPath resolved = m.tasks.resolve(m.args.text(0));
  if (resolved.kind < 0) {
    reportFailure(m.engine.messages, resolved.failure, true);
    return false;
  }
  full = std::move(resolved.path);
  if (resolved.kind == 1) {
    m.reportError(msg::kPathIsSet, {full});
    return false;
  }
  node = m.tasks.find(full, false);
  return true;
}

int64_t combineKey(int64_t current, int64_t value, uint8_t op) {
  int64_t key = current;
  switch (op) {
    case 0: return value;
    case 1: key = static_cast<int64_t>(static_cast<uint64_t>(current) + static_cast<uint64_t>(value)); return key;
    case 2: key = static_cast<int64_t>(static_cast<uint64_t>(current) - static_cast<uint64_t>(value)); break;
    case 3: key = static_cast<int64_t>(static_cast<uint64_t>(current) * static_cast<uint64_t>(value)); break;
    case 4:
      if (value == 0) return current;
      key = value == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(current)) : current / value;
      break;
    default: return value;
  }
  return key < 1 ? 1 : key;
}

}  // namespace

int8_t taskStart(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kTaskStartSlot) != 0) return -1;
  std::string full;
  TaskNode* node = m.run.currentNode;
  if (m.args.has(0)) {
    if (!namedTask(m, full, node)) return -1;
  }
  const bool keyed = m.args.has(3) && !m.args.has(37);
  int64_t key = combineKey(node ? node->orderKey : 1, m.args.value(3), m.args.assignOperator(3));
  int32_t label = -1;
  if (m.args.has(34)) {
    label = m.labels.find(m.args.text(34));
    if (label < 0) return fail(m, msg::kNoLabel, {std::string(m.args.text(34))});
  }
  if (!node) {
    if (label < 0) return fail(m, msg::kNoTask, {full});
    std::string missing;
    node = m.tasks.create(full, keyed ? key : 1, missing);
    if (!node) return fail(m, msg::kMissingSet, {missing});
  } else if (keyed) {
    m.tasks.rekey(*node, key);
  }
  ScriptTask& t = taskOf(*node);
  if (label >= 0) {
    const Label& l = *m.labels.at(label);
    if (!m.enterLabel(t, label)) return -1;
    // A (re)started task begins afresh at the label's depths.
    t.callDepth = 0;
    t.blockDepth = l.blockDepth;
    t.loopDepth = l.loopDepth < kMaxLoops ? l.loopDepth : 0;
    t.waitFrames = 0;
    t.waitUntil = 0;
    t.integerParameters.fill(0);
    t.realParameters.fill(0.0);
    for (auto& s : t.stringParameters) s.clear();
    for (int i = 1; i <= 10; ++i) {
      t.integerParameters[i] = m.args.value(3 + i, 0);
      t.realParameters[i] = static_cast<double>(m.args.value(13 + i, 0));
    }
  }
  if (m.args.has(1)) t.runSwitch1 = static_cast<uint8_t>(m.args.value(1));
  if (m.args.has(2)) t.runSwitch2 = static_cast<uint8_t>(m.args.value(2));
  if (m.args.has(35) && readTaskSnapshot(m, t, m.args.text(35)) != 0) return -1;
  if (m.args.has(37)) {
    m.run.rerunRequest = 1;
    if (m.args.has(3)) m.run.resumeKey = m.args.value(3);
  }
  return 0;
}

int8_t taskEnd(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kTaskEndSlot) != 0) return -1;
  if (!m.args.has(0)) {
    if (m.run.currentTask->system) return fail(m, msg::kSystemTask);
    m.tasks.end(*m.run.currentNode);
    return 1;
  }
  std::string full;
  TaskNode* node = nullptr;
  if (!namedTask(m, full, node)) return -1;
  if (node && taskOf(*node).system) return fail(m, msg::kSystemTask);
  if (!node) return fail(m, msg::kNoTask, {full});
  bool self = node == m.run.currentNode;
  m.tasks.end(*node);
  return self ? -1 : 0;
}

int8_t taskInfo(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kTaskInfoSlot) != 0) return -1;
  TaskNode* node = m.run.currentNode;
  std::string full;
  if (m.args.has(0) && !namedTask(m, full, node)) return -1;
  VariableReference dest = m.args.destination(1);
  const Variable* dv = m.variables.find(dest.variable);
  bool textDest = dv && dv->kind == kKindString;
  if (!node) {
    m.storeEmpty(dest);
    return m.engineAborted() ? -1 : 0;
  }
  const ScriptTask& t = taskOf(*node);
  bool current = node == m.run.currentNode;
  int32_t index = current ? m.run.currentIndex : t.index;
  int32_t line = t.view ? t.view->lineOf(index) : 0;
  auto number = [&](int64_t v) { m.storeNumber(dest, v); };
  auto name = [&](std::string_view s) {
    if (textDest) m.storeText(dest, s);
  };
  const CallFrame* outer = t.callDepth > 0 ? t.frames[0].get() : nullptr;
  int sel = 2;
  while (sel <= 19 && !m.args.has(sel)) ++sel;
  switch (sel) {
    case 2:
      if (textDest) return fail(m, msg::kKindMismatch);
      number(1);
      break;
    case 3: number(t.runSwitch1); break;
    case 4: number(t.runSwitch2); break;
    case 5: number(node->orderKey); break;
    case 6: name(m.scriptName(t.script)); break;
    case 7: number(t.script); break;
    case 8: number(line); break;
    case 9: name(m.scriptName(outer ? outer->returnScript : t.script)); break;
    case 10: number(outer ? outer->returnScript : t.script); break;
    case 11: number(outer ? outer->line : line); break;
    case 12: number(t.markerA); break;
    case 13: number(t.markerB); break;
    case 16: number(t.blockDepth); break;
    case 17: number(t.callDepth); break;
    case 18: number(t.loopDepth); break;
    case 19:
      if (textDest) m.storeText(dest, writeTaskSnapshot(m, t));
      break;
    default: break;
  }
  return m.engineAborted() ? -1 : 0;
}

int8_t wait(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kWaitSlot) != 0) return -1;
  ScriptTask& t = *m.run.currentTask;
  if (int64_t frames = m.args.value(0); frames != 0) {
    t.waitFrames = static_cast<int32_t>(frames);
    return 1;
  }
  if (int64_t ms = m.args.value(1); ms != 0) {
    uint32_t until = e.platform.ticks() + static_cast<uint32_t>(ms);
    t.waitUntil = until != 0 ? until : 1;
    return 1;
  }
  return 0;
}

int8_t exitRun(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kExitSlot) != 0) return -1;
  if (m.args.has(0)) e.process.restartRequest = static_cast<uint8_t>(m.args.value(0) & 0xFF);
  e.process.abortFlag = 1;
  return 1;
}

}  // namespace vx::script::commands
