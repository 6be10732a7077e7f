// Element reads and stores used by commands, with the kind rules: numbers convert
// between integer and real, a text never goes into a number variable or back, and
// an element outside the variable is silently ignored.
#include "messages/MessageNumbers.h"
#include "script/ScriptMachine.h"
#include "script/TextNumber.h"

namespace vx::script {

namespace {}  // namespace

// Numbers 0-999 go to the system readers, and the table record only decides between real and
// integer. A real is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. A user variable that
// is missing, lacks the element or holds texts reads as 0.
int64_t ScriptMachine::readInteger(int64_t n, int64_t e) {
  const Variable* v = variables.find(n);
  if (n >= 0 && n < kFirstUserVariable) {
    if (v && v->kind == kKindReal) return truncateToInteger(readSystemReal(n, e));
    return readSystemInteger(n, e);
  }
  if (!v || !v->holds(e)) return 0;
  if (v->kind == kKindInteger) return v->integers[e];
  if (v->kind == kKindReal) return truncateToInteger(v->reals[e]);
  return 0;
}

double ScriptMachine::readReal(int64_t n, int64_t e) {
  const Variable* v = variables.find(n);
  if (n >= 0 && n < kFirstUserVariable) {
    if (v && v->kind == kKindReal) return readSystemReal(n, e);
    return static_cast<double>(readSystemInteger(n, e));
  }
  if (!v || !v->holds(e)) return 0.0;
  if (v->kind == kKindReal) return v->reals[e];
  if (v->kind == kKindInteger) return static_cast<double>(v->integers[e]);
  return 0.0;
}

// A system text is built in a stack buffer the size of the evaluator's and cut to the length the
// reader returns. A user variable that is missing, is not a text or lacks the element gives an
// empty text.
std::string ScriptMachine::readString(int64_t n, int64_t e) {
  if (n >= 0 && n < kFirstUserVariable) {
    char buffer[Evaluator::kBufferBytes];
    size_t len = readSystemString(n, e, buffer, sizeof buffer);
    return std::string(buffer, len);
  }
  const Variable* v = variables.find(n);
  if (!v || v->kind != kKindString || !v->holds(e)) return {};
  return v->strings[e];
}

// Returns -1 without a message for a missing variable or an element outside it. The text check
// comes first, so a text variable reports the mismatch even for such an element. A kind other than
// integer or real stores nothing and still returns 0.
int ScriptMachine::storeInteger(int64_t n, int64_t e, int64_t value) {
  if (n >= 0 && n < kFirstUserVariable) return writeSystemInteger(n, e, value, 0);
  Variable* v = variables.find(n);
  if (!v) return -1;
  if (v->kind == kKindString) return reportError(msg::kKindMismatch);
  if (!v->holds(e)) return -1;
  if (v->kind == kKindInteger)
    v->integers[e] = value;
  else if (v->kind == kKindReal)
    v->reals[e] = static_cast<double>(value);
  return 0;
}

int ScriptMachine::storeReal(int64_t n, int64_t e, double value) {
  if (n >= 0 && n < kFirstUserVariable) return writeSystemReal(n, e, value, 0);
  Variable* v = variables.find(n);
  if (!v) return -1;
  if (v->kind == kKindString) return reportError(msg::kKindMismatch);
  if (!v->holds(e)) return -1;
  // An integer variable gets the value truncated toward zero, and out-of-range values and NaN give
  // truncateToInteger's fixed result.
  if (v->kind == kKindReal)
    v->reals[e] = value;
  else if (v->kind == kKindInteger)
    v->integers[e] = truncateToInteger(value);
  return 0;
}

int ScriptMachine::storeString(int64_t n, int64_t e, std::string_view value) {
  if (n >= 0 && n < kFirstUserVariable) return writeSystemString(n, e, value);
  Variable* v = variables.find(n);
  if (!v) return -1;
  if (v->kind == kKindInteger || v->kind == kKindReal) return reportError(msg::kKindMismatch);
  // An undefined variable fails here with -1 and no message. A stored text is cut to kMaxTextBytes
  // bytes.
  if (v->kind != kKindString || !v->holds(e)) return -1;
  // assign() reuses the element's buffer; buffers never shrink.
  v->strings[e].assign(value.substr(0, kMaxTextBytes));
  return 0;
}

int ScriptMachine::storeNumber(const VariableReference& ref, int64_t value) {
  return storeInteger(ref.variable, ref.element, value);
}
int ScriptMachine::storeRealNumber(const VariableReference& ref, double value) {
  return storeReal(ref.variable, ref.element, value);
}
int ScriptMachine::storeText(const VariableReference& ref, std::string_view value) {
  return storeString(ref.variable, ref.element, value);
}

// Writes the zero of the variable's kind through the matching store, so system numbers still reach
// the system writers. An undefined kind takes the integer path.
int ScriptMachine::storeEmpty(const VariableReference& ref) {
  const Variable* v = variables.find(ref.variable);
  if (!v) return -1;
  if (v->kind == kKindString) return storeString(ref.variable, ref.element, {});
  if (v->kind == kKindReal) return storeReal(ref.variable, ref.element, 0.0);
  return storeInteger(ref.variable, ref.element, 0);
}

bool ScriptMachine::allocateVariable(Variable& v, uint8_t kind, const InitialValue& value) {
  switch (VariableTable::allocate(v, kind, value)) {
    case AllocationResult::Ok:
      return true;
    case AllocationResult::TooMany:
      reportError(msg::kTooManyElements, {kMaxElements});
      return false;
    case AllocationResult::NotPositive:
      // elementCount never returns a negative number, so this message always carries 0.
      reportError(msg::kElementCountNotPositive, {VariableTable::elementCount(v)});
      return false;
  }
  return false;
}

}  // namespace vx::script
