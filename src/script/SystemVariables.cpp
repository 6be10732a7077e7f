// System variables 0-999: values computed when a script reads them, and the few
// that change state when written. The table's owner column decides who answers: the
// host for what other subsystems own, this file for the machine's own state, the
// process facts and input.
#include <chrono>
#include <cmath>
#include <cstring>

#include "base/LocalTime.h"
#include "base/ProcessState.h"
#include "messages/MessageNumbers.h"
#include "script/ScriptMachine.h"
#include "script/SystemVariableTable.h"
#include "script/TextNumber.h"

namespace vx::script {

namespace {

struct Dereference {
  int64_t variable;
  int64_t element;
};
// The high 32 bits are the variable number and the low 32 bits the element. The cast to unsigned
// keeps the shift from sign-extending: (5 << 32) | 3 gives variable 5, element 3.
Dereference split(int64_t reference) {
  auto r = static_cast<uint64_t>(reference);
  return {static_cast<int64_t>(r >> 32), static_cast<int64_t>(r & 0xFFFFFFFFu)};
}

// Negative e is rejected before the unsigned comparison, where it would otherwise wrap to a huge
// value.
bool inRange(int64_t e, size_t size) {
  return e >= 0 && static_cast<uint64_t>(e) < size;
}

// Copies at most capacity - 1 bytes and always terminates. For "abcdef" with capacity 4 it writes
// "abc" and returns 3.
size_t copyOut(std::string_view text, char* out, size_t capacity) {
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return n;
}

constexpr int kJoysticks = 16;
constexpr int kJoystickButtons = 32;
// Joystick j's key numbers start at 384, with 36 per joystick. Offsets 0-3 are the directions and
// 4 onward are the buttons: joystick 2, offset 1 gives 384 + 72 + 1 = 457.
int joystickKey(int64_t j, int64_t offset) {
  return static_cast<int>(384 + 36 * j + offset);
}
bool isJoystick(int64_t e) {
  return e >= 0 && e < kJoysticks;
}
bool isJoystickButton(int64_t e) {
  return e >= 0 && e < kJoysticks * kJoystickButtons;
}
// e is joystick * 32 + button, so e = 70 means joystick 2, button 6, which gives key 384 + 72 + 10
// = 466.
int joystickButtonKey(int64_t e) {
  return joystickKey(e / kJoystickButtons, 4 + e % kJoystickButtons);
}

// The four direction variables of a joystick table (up, down, left, right) from `up`.
bool isDirection(int64_t n, sysvar::Number up) {
  return n >= up && n <= up + 3;
}

// Key numbers named by the system variables: -1 when the number names no key.
int keyNumberFor(const ScriptMachine& m, int64_t n, int64_t e, bool forWrite) {
  // KEY_STATE's element is the key number itself; element 0 and anything from kKeyCount up name no
  // key.
  if (n == sysvar::KEY_STATE) return e >= 1 && e < InputView::kKeyCount ? static_cast<int>(e) : -1;
  // Each KEY_<key> variable maps to its key through the key-name table, by its position after the
  // family's first number.
  if (kKeyCounters.holds(n)) return m.commands.keyNames()[n - kKeyCounters.first];
  if (isDirection(n, sysvar::JOY_UP))
    return isJoystick(e) ? joystickKey(e, n - sysvar::JOY_UP) : -1;
  if (n == sysvar::JOY_BUTTON || n == sysvar::JOYPRESS_BUTTON)
    return isJoystickButton(e) ? joystickButtonKey(e) : -1;
  // The last press variable takes writes but reads as no key.
  if (n >= kKeyPresses.first && n <= (forWrite ? kKeyPresses.last() : kKeyPresses.last() - 1))
    return m.commands.keyNames()[n - kKeyPresses.first];
  if (isDirection(n, sysvar::JOYPRESS_UP))
    return isJoystick(e) ? joystickKey(e, n - sysvar::JOYPRESS_UP) : -1;
  return -1;
}

// Counter variables are KEY_STATE plus everything from the first KEY_ variable through JOY_BUTTON,
// which takes in the joystick direction and button counters. Press variables run from the first
// KEYPRESS_ through JOYPRESS_BUTTON.
bool isCounterVariable(int64_t n) {
  return n == sysvar::KEY_STATE || (n >= kKeyCounters.first && n <= sysvar::JOY_BUTTON);
}
bool isPressVariable(int64_t n) {
  return n >= kKeyPresses.first && n <= sysvar::JOYPRESS_BUTTON;
}

}  // namespace

// Host-owned numbers go straight to the host. Next, the machine's own values are answered by the
// switch, and then the key and joystick families. Any other number reads as 0.
int64_t ScriptMachine::readSystemInteger(int64_t n, int64_t e) {
  if (isHostVariable(n)) return host.readSystemInteger(n, e);
  ScriptTask* task = run.currentTask;
  // Parameter and result values come from the frame at the task's current call depth; frame()
  // creates that frame if it is missing. With no current task these give null, so such reads
  // return 0.
  auto received = [&]() -> const CallValues* {
    return task ? &task->frame(task->callDepth).received : nullptr;
  };
  auto returned = [&]() -> const CallValues* {
    return task ? &task->frame(task->callDepth).returned : nullptr;
  };
  using GivenFlags = std::array<uint8_t, kCallValueSlots> CallValues::*;
  auto given = [&](const CallValues* v, GivenFlags flags) -> int64_t {
    return v && inRange(e, kCallValueSlots) ? (v->*flags)[e] : 0;
  };
  switch (n) {
    case sysvar::DATE_TIME:
      // Elements 8-15 are the process start time, and 0-7 are the current local date and time; for
      // example, e = 9 reads startTime[1].
      if (e >= 8 && e < 16) return process_.startTime[e - 8];
      if (e < 0 || e >= 8) return 0;
      return localDateTime(std::chrono::system_clock::now())[e];
    case sysvar::OS_GENERATION:
      return process_.osGeneration;
    case sysvar::DIRECTX_VERSION:
      return hostValues.directXVersion;
    case sysvar::SOUND_AVAILABLE:
      return hostValues.soundWorks ? 1 : 0;
    case sysvar::DIR_NOT_WRITABLE:
      return process_.directoryNotWritable ? 1 : 0;
    case sysvar::DEBUG_MODE:
      return run.debugMode ? 1 : 0;
    // Counts up to the highest non-empty argument among 1-8, not the number of non-empty ones: if
    // only arguments 1 and 3 are set, the result is 3.
    case sysvar::ARG_COUNT: {
      int64_t count = 0;
      for (int i = 1; i <= 8; ++i)
        if (!process_.arguments[i].empty()) count = i;
      return count;
    }
    case sysvar::LOOP_COUNTER:
      // The innermost loop's counter, or 0 outside any loop.
      return task && task->loopDepth > 0 ? task->loops[task->loopDepth - 1].counter : 0;
    case sysvar::CONST_999:
      return 999;
    // System-numbered and missing variables read as 0. A real element is truncated to an integer,
    // and a string reads as 0.
    case sysvar::DEREF_INT: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0;
      const Variable* v = variables.find(d.variable);
      if (!v || !v->holds(d.element)) return 0;
      if (v->kind == kKindInteger) return v->integers[d.element];
      if (v->kind == kKindReal) return truncateToInteger(v->reals[d.element]);
      return 0;
    }
    case sysvar::PARAM_INT: {
      const CallValues* v = received();
      // Elements 0 up to integerCount, inclusive, are readable. Writes start at element 1.
      return v && e >= 0 && e <= v->integerCount && e < kCallValueSlots ? v->integers[e] : 0;
    }
    case sysvar::PARAM_GIVEN: {
      const CallValues* v = received();
      if (!v || !inRange(e, kCallValueSlots)) return 0;
      // 1 when a value of any kind was given in slot e.
      return (v->integerGiven[e] | v->realGiven[e] | v->stringGiven[e]) ? 1 : 0;
    }
    case sysvar::PARAM_INT_GIVEN:
      return given(received(), &CallValues::integerGiven);
    case sysvar::PARAM_REAL_GIVEN:
      return given(received(), &CallValues::realGiven);
    case sysvar::PARAM_STRING_GIVEN:
      return given(received(), &CallValues::stringGiven);
    case sysvar::RESULT_INT: {
      const CallValues* v = returned();
      // Unlike PARAM_INT, results are bounded only by the slot count, not by a received count.
      return v && inRange(e, kCallValueSlots) ? v->integers[e] : 0;
    }
    case sysvar::RESULT_GIVEN: {
      const CallValues* v = returned();
      if (!v || !inRange(e, kCallValueSlots)) return 0;
      return (v->integerGiven[e] | v->realGiven[e] | v->stringGiven[e]) ? 1 : 0;
    }
    case sysvar::RESULT_INT_GIVEN:
      return given(returned(), &CallValues::integerGiven);
    case sysvar::RESULT_REAL_GIVEN:
      return given(returned(), &CallValues::realGiven);
    case sysvar::RESULT_STRING_GIVEN:
      return given(returned(), &CallValues::stringGiven);
    case sysvar::TASK_INT:
      return task && inRange(e, kTaskParameters) ? task->integerParameters[e] : 0;
    // Gives the kind of the referenced variable; the element part is not checked.
    case sysvar::REF_KIND: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0;
      const Variable* v = variables.find(d.variable);
      return v ? v->kind : 0;
    }
    case sysvar::ENGINE_VERSION:
      return 555;
    case sysvar::PASS_COUNT:
      return run.passCounter;
    case sysvar::DIRECT3D:
      return hostValues.direct3D ? 1 : 0;
    case sysvar::DESKTOP_BPP:
      return process_.desktopBitsPerPixel;
    case sysvar::DESKTOP_WIDTH:
      return process_.desktopWidth;
    case sysvar::DESKTOP_HEIGHT:
      return process_.desktopHeight;
    case sysvar::HEADER_VALUE:
      return scripts.headerValue;
    case sysvar::TASK_COUNT:
      return static_cast<int64_t>(tasks.root().childCount);
    // MOUSE_X and MOUSE_X0 both read slot 0. X1-X3 read slot n - MOUSE_X0, so MOUSE_X2 (136) reads
    // slot 2. These reads expect the engine to have set input.
    case sysvar::MOUSE_X:
    case sysvar::MOUSE_X0:
      return input->mouseX(0);
    case sysvar::MOUSE_X1:
    case sysvar::MOUSE_X2:
    case sysvar::MOUSE_X3:
      return input->mouseX(static_cast<int>(n - sysvar::MOUSE_X0));
    case sysvar::MOUSE_Y:
    case sysvar::MOUSE_Y0:
      return input->mouseY(0);
    case sysvar::MOUSE_Y1:
    case sysvar::MOUSE_Y2:
    case sysvar::MOUSE_Y3:
      return input->mouseY(static_cast<int>(n - sysvar::MOUSE_Y0));
    case sysvar::LAST_KEY:
      return input->lastKeyDown();
    case sysvar::LAST_BUTTON:
      return input->lastMouseButton();
    default:
      break;
  }
  // The code variables give key numbers, not input state; an invalid joystick or button reads as
  // 0.
  if (isDirection(n, sysvar::JOYCODE_UP))
    return isJoystick(e) ? joystickKey(e, n - sysvar::JOYCODE_UP) : 0;
  if (n == sysvar::JOYCODE_BUTTON) return isJoystickButton(e) ? joystickButtonKey(e) : 0;
  if (kKeyCodes.holds(n)) return commands.keyNames()[n - kKeyCodes.first];
  // Counter and press variables resolve their key first, and an unmapped or out-of-range key reads
  // 0. The number's range then picks the counter or the press count.
  if (isCounterVariable(n) || isPressVariable(n)) {
    int key = keyNumberFor(*this, n, e, false);
    if (key < 0 || key >= InputView::kKeyCount) return 0;
    return isCounterVariable(n) ? input->keyCounter(key) : input->pressCount(key);
  }
  return 0;
}

// There is no host lookup here, and every number not handled reads as 0.0.
double ScriptMachine::readSystemReal(int64_t n, int64_t e) {
  ScriptTask* task = run.currentTask;
  switch (n) {
    case sysvar::PI:
      return 3.141592653589793;
    case sysvar::DEREF_REAL: {
      Dereference d = split(e);
      if (d.variable < kFirstUserVariable) return 0.0;
      const Variable* v = variables.find(d.variable);
      if (!v || !v->holds(d.element)) return 0.0;
      if (v->kind == kKindReal) return v->reals[d.element];
      if (v->kind == kKindInteger) return static_cast<double>(v->integers[d.element]);
      return 0.0;
    }
    case sysvar::PARAM_REAL: {
      if (!task || !inRange(e, kCallValueSlots)) return 0.0;
      const CallValues& v = task->frame(task->callDepth).received;
      // Uses the same bound as PARAM_INT: elements 0 through realCount.
      return e <= v.realCount ? v.reals[e] : 0.0;
    }
    case sysvar::RESULT_REAL:
      return task && inRange(e, kCallValueSlots) ? task->frame(task->callDepth).returned.reals[e]
                                                 : 0.0;
    case sysvar::TASK_REAL:
      return task && inRange(e, kTaskParameters) ? task->realParameters[e] : 0.0;
    default:
      return 0.0;
  }
}

size_t ScriptMachine::readSystemString(int64_t n, int64_t e, char* out, size_t capacity) {
  // Empties the output first, so every path that returns 0 leaves a terminated empty string.
  out[0] = 0;
  if (isHostVariable(n)) return copyOut(host.readSystemString(n, e), out, capacity);
  ScriptTask* task = run.currentTask;
  switch (n) {
    case sysvar::ARGS:
      return inRange(e, process_.arguments.size()) ? copyOut(process_.arguments[e], out, capacity)
                                                   : 0;
    case sysvar::DEREF_STRING: {
      Dereference d = split(e);
      // Only a string variable can be read this way; other kinds give an empty result with no
      // conversion.
      const Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v || v->kind != kKindString || !v->holds(d.element))
        return 0;
      return copyOut(v->strings[d.element], out, capacity);
    }
    case sysvar::PARAM_STRING: {
      if (!task || !inRange(e, kCallValueSlots)) return 0;
      const CallValues& v = task->frame(task->callDepth).received;
      return e <= v.stringCount ? copyOut(v.strings[e], out, capacity) : 0;
    }
    case sysvar::RESULT_STRING:
      return task && inRange(e, kCallValueSlots)
                 ? copyOut(task->frame(task->callDepth).returned.strings[e], out, capacity)
                 : 0;
    case sysvar::TASK_STRING:
      return task && inRange(e, kTaskParameters) ? copyOut(task->stringParameters[e], out, capacity)
                                                 : 0;
    case sysvar::GAME_DIR:
      return copyOut(process_.gameDirectory, out, capacity);
    case sysvar::DATA_DIR:
      return copyOut(process_.dataDirectory, out, capacity);
    case sysvar::SAVE_DIR:
      return copyOut(process_.saveDirectory, out, capacity);
    case sysvar::MESSAGE_TEXT:
      return copyOut(messageBuffer.text(), out, capacity);
    case sysvar::MESSAGE_CLASS:
      return copyOut(messageBuffer.classes(), out, capacity);
    case sysvar::TASK_NAME:
      return run.currentNode ? copyOut(run.currentNode->name, out, capacity) : 0;
    case sysvar::CHAR: {
      // One byte is made from e and returned as a one-character string.
      char c = static_cast<char>(e);
      return copyOut(std::string_view(&c, 1), out, capacity);
    }
    case sysvar::TASK_DIR:
      return copyOut(tasks.currentDirectory(), out, capacity);
    default:
      return 0;
  }
}

// When the host refuses a host-owned number, the read-only message follows. Only PARAM_INT uses
// op; every other write assigns value directly.
int ScriptMachine::writeSystemInteger(int64_t n, int64_t e, int64_t value, uint8_t op) {
  if (isHostVariable(n))
    return host.writeSystemInteger(n, e, value) ? 0 : reportError(msg::kReadOnlyVariable, {n});
  ScriptTask* task = run.currentTask;
  switch (n) {
    case sysvar::DEREF_INT: {
      Dereference d = split(e);
      Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v) return 0;
      // Writing a non-integer variable is a message. System-numbered and missing variables, and
      // out-of-range elements, are skipped silently.
      if (v->kind != kKindInteger) return reportError(msg::kDerefKind);
      if (v->holds(d.element)) v->integers[d.element] = value;
      return 0;
    }
    case sysvar::PARAM_INT: {
      if (!task) return 0;
      CallValues& v = task->frame(task->callDepth).received;
      // Elements 1 through integerCount are writable, though reads also reach element 0.
      if (e >= 1 && e <= v.integerCount && e < kCallValueSlots)
        applyIntegerOperator(v.integers[e], value, op);
      return 0;
    }
    case sysvar::LAST_KEY:
      input->setLastKeyDown(value);
      return 0;
    case sysvar::LAST_BUTTON:
      input->setLastMouseButton(value);
      return 0;
    default:
      break;
  }
  // Counter writes cover KEY_STATE from element 1 and the KEY_ through JOY_BUTTON range. Keys that
  // map to nothing are ignored and still return 0.
  if ((n == sysvar::KEY_STATE && e >= 1) || (n >= kKeyCounters.first && n <= sysvar::JOY_BUTTON)) {
    int key = keyNumberFor(*this, n, e, true);
    if (key >= 0 && key < InputView::kKeyCount) input->writeKeyCounter(key, value);
    return 0;
  }
  // Uses the write mapping, so the last KEYPRESS_ variable, which reads as no key, can still be
  // written.
  if (isPressVariable(n)) {
    int key = keyNumberFor(*this, n, e, true);
    if (key >= 0 && key < InputView::kKeyCount) input->writePressCount(key, value);
    return 0;
  }
  // Every remaining number is read-only and reports a message.
  return reportError(msg::kReadOnlyVariable, {n});
}

// Only DEREF_REAL and PARAM_REAL change anything. Every other number returns 0 with no read-only
// message, unlike the integer writer.
int ScriptMachine::writeSystemReal(int64_t n, int64_t e, double value, uint8_t op) {
  ScriptTask* task = run.currentTask;
  if (n == sysvar::DEREF_REAL) {
    Dereference d = split(e);
    Variable* v = variables.find(d.variable);
    if (d.variable < kFirstUserVariable || !v) return 0;
    if (v->kind != kKindReal) return reportError(msg::kDerefKind);
    if (v->holds(d.element)) v->reals[d.element] = value;
    return 0;
  }
  if (n == sysvar::PARAM_REAL && task) {
    CallValues& v = task->frame(task->callDepth).received;
    // An op above 4 leaves the value unchanged.
    if (e >= 1 && e <= v.realCount && e < kCallValueSlots && op <= 4)
      applyRealOperator(v.reals[e], value, op);
  }
  return 0;
}

int ScriptMachine::writeSystemString(int64_t n, int64_t e, std::string_view value) {
  if (isHostVariable(n))
    return host.writeSystemString(n, e, value) ? 0 : reportError(msg::kReadOnlyVariable, {n});
  switch (n) {
    case sysvar::DEREF_STRING: {
      Dereference d = split(e);
      Variable* v = variables.find(d.variable);
      if (d.variable < kFirstUserVariable || !v) return 0;
      if (v->kind != kKindString) return reportError(msg::kDerefKind);
      // Stored text is cut to kMaxTextBytes.
      if (v->holds(d.element)) v->strings[d.element].assign(value.substr(0, kMaxTextBytes));
      return 0;
    }
    case sysvar::MESSAGE_TEXT:
      // The message text and classes are written to the message buffer that MESSAGE_TEXT and
      // MESSAGE_CLASS read back.
      messageBuffer.setText(value);
      return 0;
    case sysvar::MESSAGE_CLASS:
      messageBuffer.setClasses(value);
      return 0;
    default:
      return reportError(msg::kReadOnlyVariable, {n});
  }
}

}  // namespace vx::script
