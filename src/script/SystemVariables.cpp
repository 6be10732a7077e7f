// System variables 0-999: values computed from engine state when a script reads
// them, and the few that change engine state when written.
#include <algorithm>
#include "messages/MessageNumbers.h"
#include <chrono>
#include <cmath>
#include <cstring>

#include "app/Engine.h"
#include "base/LocalTime.h"
#include "platform/Platform.h"
#include "resources/FileLayer.h"
#include "script/ScriptMachine.h"
#include "script/TextNumber.h"

namespace vx::script {

namespace {

struct Dereference {
  int64_t variable;
  int64_t element;
};
Dereference split(int64_t reference) {
  auto r = static_cast<uint64_t>(reference);
  return {static_cast<int64_t>(r >> 32), static_cast<int64_t>(r & 0xFFFFFFFFu)};
}

bool inRange(int64_t e, size_t size) { return e >= 0 && static_cast<uint64_t>(e) < size; }

size_t copyOut(std::string_view text, char* out, size_t capacity) {
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return n;
}

int joystickKey(int j, int offset) { return 384 + 36 * j + offset; }

// Key numbers named by the system variables: -1 when the number names no key.
int keyNumberFor(const ScriptMachine& m, int64_t n, int64_t e, bool forWrite) {
  if (n == 144) return e >= 1 && e < 256 ? static_cast<int>(e) : -1;
  if (n >= 147 && n <= 275) return m.commands.keyNames()[n - 147 < 256 ? n - 147 : 0];
  if (n >= 276 && n <= 279) return e >= 0 && e < 4 ? joystickKey(static_cast<int>(e), static_cast<int>(n - 276)) : -1;
  if (n == 280 || n == 414) return e >= 0 && e < 128 ? joystickKey(static_cast<int>(e / 32), 4 + static_cast<int>(e % 32)) : -1;
  if (n >= 281 && n <= (forWrite ? 409 : 408)) return m.commands.keyNames()[n - 281];
  if (n >= 410 && n <= 413) return e >= 0 && e < 4 ? joystickKey(static_cast<int>(e), static_cast<int>(n - 410)) : -1;
  return -1;
}

bool isCounterVariable(int64_t n) { return n == 144 || (n >= 147 && n <= 280); }
bool isPressVariable(int64_t n) { return n >= 281 && n <= 414; }

}  // namespace

int64_t ScriptMachine::readSystemInteger(int64_t n, int64_t e) {
  ScriptTask* task = run.currentTask;
  auto received = [&]() -> const CallValues* { return task ? &task->frame(task->callDepth).received : nullptr; };
  auto returned = [&]() -> const CallValues* { return task ? &task->frame(task->callDepth).returned : nullptr; };
  using GivenFlags = std::array<uint8_t, kCallValueSlots> CallValues::*;
  auto given = [&](const CallValues* v, GivenFlags flags) -> int64_t {
    return v && inRange(e, kCallValueSlots) ? (v->*flags)[e] : 0;
  };
  switch (n) {
    case 0:
      if (e >= 8 && e < 16) return engine.process.startTime[e - 8];
      if (e < 0 || e >= 8) return 0;
      return localDateTime(std::chrono::system_clock::now())[e];
    case 1:
      if (e == 0) return engine.platform.ticks();
      return e >= 1 && e <= 4 ? int64_t{engine.playClocks.readClock(static_cast<int>(e - 1))} : 0;
    case 2: return engine.process.osGeneration;
    case 3: return host.directXVersion;
    case 4: return host.soundWorks ? 1 : 0;
    case 9: return engine.process.directoryNotWritable ? 1 : 0;
    case 11: return run.debugMode ? 1 : 0;
    case 13: {
      int64_t count = 0;
      for (int i = 1; i <= 8; ++i)
        if (!engine.process.arguments[i].empty()) count = i;
      return count;
    }
    case 15: return engine.windows.events.fileListCount;
    case 48: return task && task->loopDepth > 0 ? task->loops[task->loopDepth - 1].counter : 0;
    case 49: return 999;
    case 50: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0;
      const Variable* v = variables.find(d.variable);
      if (!v || !v->holds(d.element)) return 0;
      if (v->kind == kKindInteger) return v->integers[d.element];
      if (v->kind == kKindReal) return truncateToInteger(v->reals[d.element]);
      return 0;
    }
    case 53: {
      const CallValues* v = received();
      return v && e >= 0 && e <= v->integerCount && e < kCallValueSlots ? v->integers[e] : 0;
    }
    case 56: {
      const CallValues* v = received();
      if (!v || !inRange(e, kCallValueSlots)) return 0;
      return (v->integerGiven[e] | v->realGiven[e] | v->stringGiven[e]) ? 1 : 0;
    }
    case 57: return given(received(), &CallValues::integerGiven);
    case 58: return given(received(), &CallValues::realGiven);
    case 59: return given(received(), &CallValues::stringGiven);
    case 60: {
      const CallValues* v = returned();
      return v && inRange(e, kCallValueSlots) ? v->integers[e] : 0;
    }
    case 63: {
      const CallValues* v = returned();
      if (!v || !inRange(e, kCallValueSlots)) return 0;
      return (v->integerGiven[e] | v->realGiven[e] | v->stringGiven[e]) ? 1 : 0;
    }
    case 64: return given(returned(), &CallValues::integerGiven);
    case 65: return given(returned(), &CallValues::realGiven);
    case 66: return given(returned(), &CallValues::stringGiven);
    case 67: return task && inRange(e, kTaskParameters) ? task->integerParameters[e] : 0;
    case 70: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0;
      const Variable* v = variables.find(d.variable);
      return v ? v->kind : 0;
    }
    case 108: return 555;
    case 109: return static_cast<int64_t>(engine.frame.frameCounter);
    case 110: return run.passCounter;
    case 111: return engine.playClocks.readClock(0);
    case 112: return engine.settings.saveLocation;
    case 113: return host.direct3D ? 1 : 0;
    case 114: return engine.process.desktopBitsPerPixel;
    case 115: return engine.process.desktopWidth;
    case 116: return engine.process.desktopHeight;
    case 117: return engine.windows.events.maximiseRequest;
    case 118: return engine.windows.events.minimiseRequest;
    case 119: return engine.windows.events.closeRequest;
    case 120: return engine.windows.events.captionDoubleClick;
    case 121: return engine.settings.machine.scriptValue;
    case 124: return scripts.headerValue;
    case 126: return static_cast<int64_t>(tasks.root().childCount);
    case 132: return engine.windows.events.lastMenuCommand;
    case 133: return host.mouseX[0];
    case 134: return host.mouseX[0];
    case 135: case 136: case 137: return host.mouseX[n - 134];
    case 138: case 139: return host.mouseY[0];
    case 140: case 141: case 142: return host.mouseY[n - 139];
    case 145: return engine.windows.events.lastKeyDown;
    case 146: return engine.windows.events.lastMouseButton;
    default: break;
  }
  if (n >= 543 && n <= 546) return e >= 0 && e < 4 ? joystickKey(static_cast<int>(e), static_cast<int>(n - 543)) : 0;
  if (n == 547) return e >= 0 && e < 128 ? joystickKey(static_cast<int>(e / 32), 4 + static_cast<int>(e % 32)) : 0;
  if (n >= 415 && n <= 542) return commands.keyNames()[n - 415];
  if (isCounterVariable(n) || isPressVariable(n)) {
    int key = keyNumberFor(*this, n, e, false);
    if (key < 0 || key >= kKeyNumbers) return 0;
    return isCounterVariable(n) ? host.keyCounters[key] : host.keyPresses[key];
  }
  return 0;
}

double ScriptMachine::readSystemReal(int64_t n, int64_t e) {
  ScriptTask* task = run.currentTask;
  switch (n) {
    case 10: return 3.141592653589793;
    case 51: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0.0;
      const Variable* v = variables.find(d.variable);
      if (!v || !v->holds(d.element)) return 0.0;
      if (v->kind == kKindReal) return v->reals[d.element];
      if (v->kind == kKindInteger) return static_cast<double>(v->integers[d.element]);
      return 0.0;
    }
    case 54: {
      if (!task || !inRange(e, kCallValueSlots)) return 0.0;
      const CallValues& v = task->frame(task->callDepth).received;
      return e <= v.realCount ? v.reals[e] : 0.0;
    }
    case 61: return task && inRange(e, kCallValueSlots) ? task->frame(task->callDepth).returned.reals[e] : 0.0;
    case 68: return task && inRange(e, kTaskParameters) ? task->realParameters[e] : 0.0;
    default: return 0.0;
  }
}

size_t ScriptMachine::readSystemString(int64_t n, int64_t e, char* out, size_t capacity) {
  ScriptTask* task = run.currentTask;
  out[0] = 0;
  switch (n) {
    case 12: return inRange(e, engine.process.arguments.size()) ? copyOut(engine.process.arguments[e], out, capacity) : 0;
    case 14:
    {
      std::lock_guard guard(engine.engineLock);  // a drop may replace the list
      const WindowScriptEvents& events = engine.windows.events;
      if (e < 0 || e >= events.fileListCount || static_cast<uint64_t>(e) >= events.fileList.size()) {
        reportError(msg::kIndexOutOfRange, {e, events.fileListCount - 1});
        return 0;
      }
      return copyOut(events.fileList[e], out, capacity);
    }
    case 52: {
      Dereference d = split(e);
      const Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v || v->kind != kKindString || !v->holds(d.element)) return 0;
      return copyOut(v->strings[d.element], out, capacity);
    }
    case 55: {
      if (!task || !inRange(e, kCallValueSlots)) return 0;
      const CallValues& v = task->frame(task->callDepth).received;
      return e <= v.stringCount ? copyOut(v.strings[e], out, capacity) : 0;
    }
    case 62: return task && inRange(e, kCallValueSlots) ? copyOut(task->frame(task->callDepth).returned.strings[e], out, capacity) : 0;
    case 69: return task && inRange(e, kTaskParameters) ? copyOut(task->stringParameters[e], out, capacity) : 0;
    case 103: return copyOut(engine.process.gameDirectory, out, capacity);
    case 104: return copyOut(engine.process.dataDirectory, out, capacity);
    case 105: return copyOut(engine.process.saveDirectory, out, capacity);
    case 106: return copyOut(resources::systemFormOfDirectory(engine.platform.appDataDirectory()), out, capacity);
    case 107: return copyOut(resources::systemFormOfDirectory(engine.platform.documentsDirectory()), out, capacity);
    case 122: return copyOut(messageBuffer.text(), out, capacity);
    case 123: return copyOut(messageBuffer.classes(), out, capacity);
    case 125: return run.currentNode ? copyOut(run.currentNode->name, out, capacity) : 0;
    case 127: {
      char c = static_cast<char>(e);
      return copyOut(std::string_view(&c, 1), out, capacity);
    }
    case 128: return copyOut(engine.trees.layers.currentDirectory, out, capacity);
    case 129: return copyOut(engine.trees.sounds.currentDirectory, out, capacity);
    case 130: return copyOut(tasks.currentDirectory(), out, capacity);
    case 131: return copyOut(engine.trees.menus.currentDirectory, out, capacity);
    default: return 0;
  }
}

int ScriptMachine::writeSystemInteger(int64_t n, int64_t e, int64_t value, uint8_t op) {
  ScriptTask* task = run.currentTask;
  switch (n) {
    case 15:
      // Never expose names beyond the stored list.
    {
      std::lock_guard guard(engine.engineLock);
      WindowScriptEvents& events = engine.windows.events;
      events.fileListCount = std::clamp<int64_t>(value, 0, static_cast<int64_t>(events.fileList.size()));
      return 0;
    }
    case 50: {
      Dereference d = split(e);
      Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v) return 0;
      if (v->kind != kKindInteger) return reportError(msg::kDerefKind);
      if (v->holds(d.element)) v->integers[d.element] = value;
      return 0;
    }
    case 53: {
      if (!task) return 0;
      CallValues& v = task->frame(task->callDepth).received;
      if (e >= 1 && e <= v.integerCount && e < kCallValueSlots) applyIntegerOperator(v.integers[e], value, op);
      return 0;
    }
    case 117: engine.windows.events.maximiseRequest = static_cast<int>(value); return 0;
    case 118: engine.windows.events.minimiseRequest = static_cast<int>(value); return 0;
    case 119: engine.windows.events.closeRequest = static_cast<int>(value); return 0;
    case 120: engine.windows.events.captionDoubleClick = static_cast<int>(value); return 0;
    case 132: engine.windows.events.lastMenuCommand = static_cast<int>(value); return 0;
    case 145: engine.windows.events.lastKeyDown = static_cast<int>(value); return 0;
    case 146: engine.windows.events.lastMouseButton = static_cast<int>(value); return 0;
    default: break;
  }
  if ((n == 144 && e >= 1) || (n >= 147 && n <= 280)) {
    int key = keyNumberFor(*this, n, e, true);
    if (key >= 0 && key < kKeyNumbers) {
      // A counter is only kept when it agrees with the key's state.
      bool down = host.keyDown[key];
      host.keyCounters[key] = (down && value > 0) || (!down && value < 0) ? value : 0;
    }
    return 0;
  }
  if (n >= 281 && n <= 414) {
    int key = keyNumberFor(*this, n, e, true);
    if (key >= 0 && key < kKeyNumbers) host.keyPresses[key] = value;
    return 0;
  }
  return reportError(msg::kReadOnlyVariable, {n});
}

int ScriptMachine::writeSystemReal(int64_t n, int64_t e, double value, uint8_t op) {
  ScriptTask* task = run.currentTask;
  if (n == 51) {
    Dereference d = split(e);
    Variable* v = variables.find(d.variable);
    if (d.variable < kFirstUserVariable || !v) return 0;
    if (v->kind != kKindReal) return reportError(msg::kDerefKind);
    if (v->holds(d.element)) v->reals[d.element] = value;
    return 0;
  }
  if (n == 54 && task) {
    CallValues& v = task->frame(task->callDepth).received;
    if (e >= 1 && e <= v.realCount && e < kCallValueSlots && op <= 4) applyRealOperator(v.reals[e], value, op);
  }
  return 0;
}

int ScriptMachine::writeSystemString(int64_t n, int64_t e, std::string_view value) {
  switch (n) {
    case 52: {
      Dereference d = split(e);
      Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v) return 0;
      if (v->kind != kKindString) return reportError(msg::kDerefKind);
      if (v->holds(d.element)) v->strings[d.element].assign(value.substr(0, kMaxTextBytes));
      return 0;
    }
    case 122: messageBuffer.setText(value); return 0;
    case 123: messageBuffer.setClasses(value); return 0;
    case 128: engine.trees.layers.currentDirectory = std::string(value); return 0;
    case 131: engine.trees.menus.currentDirectory = std::string(value); return 0;
    default: return reportError(msg::kReadOnlyVariable, {n});
  }
}

}  // namespace vx::script
