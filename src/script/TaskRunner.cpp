// One frame of task passes: the walk over the task tree (reverse key order, the
// resume filter, run switches, waits) and the dispatch loop of a task.
#include "messages/MessageNumbers.h"
#include "script/ScriptMachine.h"

namespace vx::script {

namespace {

// The debug stop: a developer moves the mouse through all four corners of the display
// to end a script that loops without yielding. The pointer is read now: the loop pumps
// no events, so the input's last poll never moves.
void checkCorners(ScriptMachine& m) {
  const ScriptHost::DisplayPointer p = m.host.displayPointer();
  if (p.width <= 0 || p.height <= 0) return;
  const int64_t x = p.x, y = p.y, w = p.width, h = p.height;
  if (x <= 8 && y <= 8)
    m.run.cornerFlags |= 1;
  else if (x <= 8 && y >= h - 9)
    m.run.cornerFlags |= 2;
  else if (x >= w - 9 && y <= 8)
    m.run.cornerFlags |= 4;
  else if (x >= w - 9 && y >= h - 9)
    m.run.cornerFlags |= 8;
  if (m.run.cornerFlags != 15) return;
  m.run.cornerFlags = 0;
  if (m.host.confirmDebugStop()) m.abortRun();
}

}  // namespace

int ScriptMachine::runFrame() {
  do {
    run.rerunRequest = 0;
    ++run.passCounter;
    runTasks(tasks.root());
    tasks.releaseEnded();
    if (engineAborted()) break;
  } while (run.rerunRequest != 0);
  run.currentTask = nullptr;
  run.currentNode = nullptr;
  return engineAborted() ? 1 : 0;
}

int ScriptMachine::runTasks(TaskNode& node) {
  // By position, from the child count at the start down to 1: a task started or ended
  // by a handler shifts the positions still to come, and a position past the last
  // child is skipped. The walk keeps its place through such changes in constant time.
  for (ChildWalk walk(tasks.objects(), node); !walk.done(); walk.next()) {
    TaskNode* child = walk.current();
    if (!child) continue;
    if (run.rerunRequest == 0 && run.resumeKey != 0) {
      if (child->orderKey > run.resumeKey) continue;
      run.resumeKey = 0;
    }
    ScriptTask& t = taskOf(*child);
    if ((t.runSwitch1 & t.runSwitch2) == 0) continue;
    if (child->isSet) {
      runTasks(*child);
      continue;
    }
    run.currentNode = child;
    run.currentTask = &t;
    t.passStamp = run.passCounter;
    if (t.textReset) {
      t.textReset = false;
      messageBuffer.clearIfPending();
    }
    if (t.waitFrames != 0) --t.waitFrames;
    if (t.waitUntil != 0 && static_cast<int32_t>(host.ticks() - t.waitUntil) >= 0) t.waitUntil = 0;
    if (t.waitFrames != 0 || t.waitUntil != 0) continue;
    run.yield = 0;
    if (engineAborted() || !t.view) continue;
    while (run.yield == 0 && !engineAborted()) {
      const int32_t i = t.index;
      const CompiledScript* view = t.view;
      if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(view->count)) {
        // The compiler ends every path; running past the end means damaged data.
        run.currentIndex = view->count > 0 ? view->count - 1 : 0;
        reportError(msg::kInternal,
                    {std::string("instruction index outside the script"), int64_t{i}});
        break;
      }
      run.currentIndex = i;
      t.index = i + 1;
      // The pause belongs to the host; a pause that begins inside a pass (a script's
      // suspend) sends the instructions after it through the prologue.
      run.yield = view->dispatch[host.paused() ? 0 : 1][i](*handlers.target);
      if (run.debugMode) {
        if ((++run.debugCounter & 1023) == 0) checkCorners(*this);
        if (run.instructionLimit != 0 && run.debugCounter >= run.instructionLimit) abortRun();
      }
    }
  }
  return 0;
}

bool ScriptMachine::enterScript(ScriptTask& task, int32_t n) {
  if (task.view && task.script == n) return true;
  if (!loadScript(n)) return false;
  task.script = static_cast<uint16_t>(n);
  task.view = scripts.loaded[n].get();
  return true;
}

bool ScriptMachine::enterLabel(ScriptTask& task, int32_t index) {
  const Label* label = labels.at(index);
  if (!label) return false;
  if (!enterScript(task, label->script)) return false;
  task.index = label->index;
  return true;
}

}  // namespace vx::script
