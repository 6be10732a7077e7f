/*
 * Runs postfix expression bytecode for the script machine, one element at a time, through a
 * 256-entry table of member handlers built from the opcode rows. Each run starts from an empty
 * stack and a fresh string numbering, so pool numbers and the recorded variable reference only
 * hold until the next evaluation. The entry points pick a mode, call run and read slot 0, so a
 * failed or empty run still yields the zeroed slot. Operand handlers push numbers, texts, variable
 * values or packed references. Operator handlers pop two slots into the left one. The index
 * handlers keep a stack of open index lists and resolve an element when one closes.
 */
#include "script/Evaluator.h"

#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "script/ScriptMachine.h"
#include "script/SystemVariableTable.h"
#include "script/TextNumber.h"

namespace vx::script {

namespace {

// Wrapping arithmetic: scripts rely on two's-complement overflow, C++ does not allow it.
int64_t wrapAdd(int64_t a, int64_t b) {
  // Going through uint64_t makes overflow wrap, so INT64_MAX + 1 gives INT64_MIN without undefined
  // behaviour.
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
// Division by zero yields 0, and -1 is handled apart because INT64_MIN / -1 overflows. Negating
// with wrapSub turns INT64_MIN back into itself.
int64_t safeDiv(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (b == -1) return wrapSub(0, a);
  return a / b;
}
int64_t safeRem(int64_t a, int64_t b) {
  // INT64_MIN % -1 is undefined in C++; any remainder by -1 is 0 anyway, so both divisors return 0
  // before the division.
  if (b == 0 || b == -1) return 0;
  return a % b;
}

}  // namespace

// Every byte starts as opUnknown and only the rows of the opcode table overwrite their own byte,
// so any byte outside the table refuses the expression.
const std::array<Evaluator::OpHandler, 256> Evaluator::kDispatch = [] {
  std::array<OpHandler, 256> t{};
  t.fill(&Evaluator::opUnknown);
#define VX_DISPATCH_ROW(code, name, form, bytes, symbol, precedence, meaning) \
  t[static_cast<uint8_t>(Op::name)] = &Evaluator::op##name;
  VX_EXPRESSION_OPCODES(VX_DISPATCH_ROW)
#undef VX_DISPATCH_ROW
  return t;
}();

Evaluator::Evaluator(ScriptMachine& machine) : machine_(machine) {}
Evaluator::~Evaluator() = default;

bool Evaluator::run(std::span<const uint8_t> code, uint8_t mode) {
  // All per-run state is reset here. Zeroing slot 0 is what lets the entry points read a defined
  // result after an empty or failed run.
  mode_ = mode;
  height_ = 0;
  nextString_ = 1;
  level_ = 0;
  last_ = VariableReference{};
  loadTimeFlag_ = false;
  failed_ = false;
  stack_[0] = Slot{0, 0.0, 0};
  size_t at = 0;
  while (at < code.size()) {
    // Every element is opcode, 16-bit operand length, operand; one that runs past the
    // argument's bytes is malformed.
    if (code.size() - at < 3) {
      // Fewer than three bytes remain, so not even the opcode and the length fit; the opcode is
      // kept only so the message can name it.
      opcode_ = code[at];
      failed_ = !refuse();
      return false;
    }
    opcode_ = code[at];
    // The operand length is little-endian: the element 'B', 1, 0, 0x05 has length 1 and pushes 5.
    operandLength_ = static_cast<uint16_t>(code[at + 1] | (code[at + 2] << 8));
    // Subtracting from the remaining size avoids overflow when adding the length to the position.
    if (code.size() - at - 3 < operandLength_) {
      failed_ = !refuse();
      return false;
    }
    operand_ = code.data() + at + 3;
    // A handler returning false stops the run at once; later elements are never looked at.
    if (!(this->*kDispatch[opcode_])()) {
      failed_ = true;
      return false;
    }
    at += 3 + static_cast<size_t>(operandLength_);
  }
  return true;
}

bool Evaluator::refuse() {
  machine_.reportError(msg::kUnknownOpcode, {int64_t{opcode_}});
  return false;
}

bool Evaluator::pushInteger(int64_t v) {
  // Full-stack checks come before the slot is taken, so a deep expression is refused instead of
  // writing past the fixed array.
  if (height_ >= kStackSlots) return refuse();
  Slot& s = stack_[height_++];
  // A slot holds its value in only one member, chosen by the context; inside an index list the
  // context is always integer.
  if (intContext())
    s.i = v;
  else
    s.f = static_cast<double>(v);
  s.str = 0;
  return true;
}

bool Evaluator::pushReal(double v) {
  if (height_ >= kStackSlots) return refuse();
  Slot& s = stack_[height_++];
  if (intContext())
    s.i = truncateToInteger(v);
  else
    s.f = v;
  s.str = 0;
  return true;
}

char* Evaluator::newString(uint16_t& number) {
  // The height is checked here as well because every caller pushes a slot holding the new number
  // right after. Numbers start at 1, since 0 in a slot means "not a text".
  if (nextString_ > kPoolBuffers || height_ >= kStackSlots) {
    refuse();
    return nullptr;
  }
  number = static_cast<uint16_t>(nextString_++);
  auto& buffer = pool_[number];
  // Buffers are allocated on first use and kept for later runs, so a run allocates nothing once
  // enough buffers exist.
  if (!buffer) buffer = std::make_unique<char[]>(kBufferBytes);
  buffer[0] = 0;
  poolLength_[number] = 0;
  return buffer.get();
}

bool Evaluator::pushText(std::string_view t) {
  uint16_t number = 0;
  char* out = newString(number);
  if (!out) return false;
  // Texts longer than 4095 bytes are cut to fit with the terminating NUL.
  size_t n = t.size() < kBufferBytes - 1 ? t.size() : kBufferBytes - 1;
  std::memcpy(out, t.data(), n);
  out[n] = 0;
  poolLength_[number] = static_cast<uint16_t>(n);
  stack_[height_++] = Slot{0, 0.0, number};
  return true;
}

bool Evaluator::pushVariable(int64_t variable, int64_t element) {
  const Variable* v = machine_.variables.find(variable);
  uint8_t kind = v ? v->kind : uint8_t{kKindUndefined};
  // Numbers below the first user variable are read through the machine by their kind, with the
  // integer read as the fallback for any other kind.
  if (variable < kFirstUserVariable) {
    switch (kind) {
      case kKindReal:
        return pushReal(machine_.readSystemReal(variable, element));
      case kKindString: {
        uint16_t number = 0;
        char* out = newString(number);
        if (!out) return false;
        size_t n = machine_.readSystemString(variable, element, out, kBufferBytes);
        poolLength_[number] = static_cast<uint16_t>(n);
        stack_[height_++] = Slot{0, 0.0, number};
        return true;
      }
      default:
        return pushInteger(machine_.readSystemInteger(variable, element));
    }
  }
  switch (kind) {
    case kKindInteger:
      // An element outside the variable reads as 0, 0.0 or an empty text rather than failing; an
      // unknown kind pushes 0.
      return pushInteger(v->holds(element) ? v->integers[element] : 0);
    case kKindReal:
      return pushReal(v->holds(element) ? v->reals[element] : 0.0);
    case kKindString:
      return pushText(v->holds(element) ? std::string_view(v->strings[element])
                                        : std::string_view());
    default:
      return pushInteger(0);
  }
}

bool Evaluator::pushReference(int64_t variable, int64_t element) {
  // Pushes the variable number in the upper 32 bits and the element in the lower, so variable 5,
  // element 2 gives 0x0000000500000002; lower numbers push 0 instead.
  if (variable < kFirstUserVariable) return pushInteger(0);
  return pushInteger(static_cast<int64_t>((static_cast<uint64_t>(variable) << 32) +
                                          static_cast<uint64_t>(element)));
}

size_t Evaluator::copyResult(char* out) {
  const Slot& s = stack_[0];
  // A height of 0 means nothing was pushed, and a number in slot 0 yields no text; in both cases
  // `out` is not written.
  if (height_ == 0 || s.str == 0) return 0;
  size_t n = poolLength_[s.str];
  std::memcpy(out, text(s), n);
  out[n] = 0;
  return n;
}

// --- entry points ---------------------------------------------------------------

int64_t Evaluator::evalInteger(std::span<const uint8_t> code) {
  // The run's result flag is ignored; callers ask failed() afterwards.
  run(code, kModeInteger);
  return stack_[0].i;
}
int64_t Evaluator::evalRealAsInteger(std::span<const uint8_t> code) {
  run(code, kModeReal);
  return truncateToInteger(stack_[0].f);
}
double Evaluator::evalIntegerAsReal(std::span<const uint8_t> code) {
  run(code, kModeInteger);
  return static_cast<double>(stack_[0].i);
}
double Evaluator::evalReal(std::span<const uint8_t> code) {
  run(code, kModeReal);
  return stack_[0].f;
}
size_t Evaluator::evalString(std::span<const uint8_t> code, char* out) {
  run(code, kModeIntegerText);
  return copyResult(out);
}
size_t Evaluator::evalRealString(std::span<const uint8_t> code, char* out) {
  run(code, kModeRealText);
  return copyResult(out);
}

int64_t Evaluator::integerByKind(uint8_t kind, std::span<const uint8_t> code) {
  // Kinds 2 and 4 evaluate in real mode and any other kind in integer mode; only kind 4 selects
  // real mode for texts.
  return kind == 2 || kind == 4 ? evalRealAsInteger(code) : evalInteger(code);
}
double Evaluator::realByKind(uint8_t kind, std::span<const uint8_t> code) {
  return kind == 2 || kind == 4 ? evalReal(code) : evalIntegerAsReal(code);
}
size_t Evaluator::stringByKind(uint8_t kind, std::span<const uint8_t> code, char* out) {
  return kind == 4 ? evalRealString(code, out) : evalString(code, out);
}

Evaluator::AnyValue Evaluator::evalAny(uint8_t kind, std::span<const uint8_t> code) {
  AnyValue value;
  value.isReal = kind == 2 || kind == 4;
  run(code, value.isReal ? kModeReal : kModeInteger);
  const Slot& s = stack_[0];
  // A text result is handed out as a view into the pool buffer, which the next run may overwrite.
  if (height_ > 0 && s.str != 0) {
    value.isText = true;
    value.text = std::string_view(text(s), poolLength_[s.str]);
  } else {
    value.integer = s.i;
    value.real = s.f;
  }
  return value;
}

VariableReference Evaluator::destinationOf(uint8_t kind, std::span<const uint8_t> code) {
  // A lone Variable element is exactly six bytes: opcode, the length bytes 3 and 0, the prefix
  // byte and the 16-bit number. Load-time mode always takes the full evaluation, so that the
  // variable opcode can mark the expression.
  if (code.size() == 6 && code[0] == vx::script::code(Op::Variable) && code[1] == 3 &&
      code[2] == 0 && !loadTime_) {
    uint8_t prefix = code[3];
    int64_t variable = code[4] | (code[5] << 8);
    failed_ = false;
    // Field by field on both sides: copying a record just written in narrow pieces as
    // one block stalls the processor's store forwarding on this hot path.
    const uint8_t kind = prefix == 0x60 ? 1 : prefix == 0x23 ? 2 : 0;
    last_.variable = variable;
    last_.element = 0;
    last_.kind = kind;
    last_.whole = false;
    // A number above the table still goes through the evaluator for its message.
    if (variable < kFirstUserVariable || machine_.variables.find(variable)) {
      VariableReference ref;
      ref.variable = variable;
      ref.kind = kind;
      return ref;
    }
  }
  // The full evaluation leaves the named variable in last_, which the index and variable handlers
  // set.
  evalAny(kind, code);
  return last_;
}

bool Evaluator::evalDeclaration(std::span<const uint8_t> code) {
  // While declaration_ is set, opVariable pushes nothing at the top level and the outermost ")"
  // stores its indices as sizes instead of resolving an element.
  declaredCount_ = 0;
  declaration_ = true;
  bool ok = run(code, kModeInteger);
  declaration_ = false;
  return ok;
}

// --- operands ---------------------------------------------------------------------

bool Evaluator::readVariableOperand(int64_t& variable, uint8_t& kind) {
  // Every variable operand needs the prefix byte and two number bytes; prefix 0x60 gives kind 1,
  // 0x23 gives kind 2 and anything else kind 0.
  if (operandLength_ < 3) return refuse();
  uint8_t prefix = operand_[0];
  kind = prefix == 0x60 ? 1 : prefix == 0x23 ? 2 : 0;
  variable = operand_[1] | (operand_[2] << 8);
  return true;
}

bool Evaluator::opUnknown() {
  return refuse();
}

bool Evaluator::opByte() {
  if (operandLength_ < 1) return refuse();
  // Each integer width is sign-extended, so the Word bytes 0xFF, 0xFF push -1.
  return pushInteger(static_cast<int8_t>(operand_[0]));
}
bool Evaluator::opWord() {
  if (operandLength_ < 2) return refuse();
  return pushInteger(static_cast<int16_t>(operand_[0] | (operand_[1] << 8)));
}
bool Evaluator::opInt() {
  if (operandLength_ < 4) return refuse();
  uint32_t v;
  // memcpy reads the possibly unaligned operand in host byte order.
  std::memcpy(&v, operand_, 4);
  return pushInteger(static_cast<int32_t>(v));
}
bool Evaluator::opLong() {
  if (operandLength_ < 8) return refuse();
  int64_t v;
  std::memcpy(&v, operand_, 8);
  return pushInteger(v);
}
bool Evaluator::opFloat() {
  if (operandLength_ < 8) return refuse();
  double v;
  std::memcpy(&v, operand_, 8);
  return pushReal(v);
}

bool Evaluator::opString() {
  uint16_t number = 0;
  char* out = newString(number);
  if (!out) return false;
  size_t n = 0;
  if (operandLength_ > 0) {
    // The first byte is the delimiter; the body runs until an unescaped delimiter, the end of the
    // operand or a full buffer.
    const uint8_t delimiter = operand_[0];
    size_t i = 1;
    while (i < operandLength_ && n < kBufferBytes - 1) {
      uint8_t c = operand_[i];
      // Both bytes of a two-byte character are copied together, so a trail byte is never taken for
      // a backslash or the delimiter; the loop stops early rather than split a character at the
      // buffer's end.
      if (sjis::isLeadByte(c)) {
        if (i + 1 >= operandLength_ || n + 2 > kBufferBytes - 1) break;
        out[n++] = static_cast<char>(c);
        out[n++] = static_cast<char>(operand_[i + 1]);
        i += 2;
        continue;
      }
      // A backslash as the last byte is not an escape and is copied as it stands. An unknown
      // escape keeps just the escaped byte, so \q gives q.
      if (c == '\\' && i + 1 < operandLength_) {
        uint8_t e = operand_[i + 1];
        i += 2;
        if (e == '\\')
          out[n++] = '\\';
        else if (e == 'n')
          out[n++] = '\n';
        else if (e == 't')
          out[n++] = '\t';
        else if (e == delimiter)
          break;  // the escape is dropped and the delimiter still ends the text
        else if (sjis::isLeadByte(e)) {
          if (i >= operandLength_ || n + 2 > kBufferBytes - 1) break;
          out[n++] = static_cast<char>(e);
          out[n++] = static_cast<char>(operand_[i++]);
        } else {
          out[n++] = static_cast<char>(e);
        }
        continue;
      }
      if (c == delimiter) break;
      out[n++] = static_cast<char>(c);
      ++i;
    }
  }
  out[n] = 0;
  poolLength_[number] = static_cast<uint16_t>(n);
  stack_[height_++] = Slot{0, 0.0, number};
  return true;
}

bool Evaluator::opVariable() {
  int64_t variable = 0;
  uint8_t kind = 0;
  if (!readVariableOperand(variable, kind)) return false;
  last_ = VariableReference{variable, 0, kind, false};
  // At load time a variable makes the expression non-constant. Returning false ends the run, and
  // run then sets failed_.
  if (loadTime_) {
    loadTimeFlag_ = true;
    return false;
  }
  if (declaration_ && level_ == 0) return true;
  if (variable >= kFirstUserVariable && !machine_.variables.find(variable)) {
    machine_.reportError(msg::kNoVariable, {variable});
    return false;
  }
  // A prefixed variable pushes a packed reference to it instead of its value.
  if (kind != 0) return pushReference(variable, 0);
  return pushVariable(variable, 0);
}

bool Evaluator::opOpenIndex() {
  int64_t variable = 0;
  uint8_t kind = 0;
  if (!readVariableOperand(variable, kind)) return false;
  if (loadTime_) {
    last_ = VariableReference{variable, 0, kind, false};
    loadTimeFlag_ = true;
    return false;
  }
  if (level_ >= kMaxIndexLevels) return refuse();
  // The level remembers the height before its placeholder. With start 3 the placeholder lifts the
  // height to 4, two indices to 6, and ")" counts 6 - 4 = 2 indices.
  levels_[level_] = IndexLevel{height_, variable, kind};
  if (!pushInteger(0)) return false;  // the placeholder the value replaces
  ++level_;
  return true;
}

bool Evaluator::opWholeVariable() {
  int64_t variable = 0;
  uint8_t kind = 0;
  if (!readVariableOperand(variable, kind)) return false;
  last_ = VariableReference{variable, 0, kind, true};
  if (loadTime_) {
    loadTimeFlag_ = true;
    return false;
  }
  // A whole variable contributes only a 0 to the stack; what matters is last_, which marks it as
  // whole.
  return pushInteger(0);
}

bool Evaluator::elementOf(const IndexLevel& at, std::span<const int64_t> indices,
                          int64_t& element) {
  // Row-major: the last index varies fastest.
  auto combine = [&](const Variable& v, std::span<const int64_t> idx, int firstDimension,
                     int64_t& out) {
    // More indices than dimensions are refused; one index per dimension from the first on is the
    // full form.
    if (static_cast<int>(idx.size()) + firstDimension > v.dimensionCount) {
      machine_.reportError(msg::kIndexOutOfRange,
                           {idx.empty() ? int64_t{0} : idx.back(), int64_t{0}});
      return false;
    }
    int64_t e = 0;
    for (size_t j = 0; j < idx.size(); ++j) {
      int32_t size = v.dimensions[firstDimension + j];
      // The whole 64-bit index is checked: a wide index never wraps onto an element.
      if (idx[j] < 0 || idx[j] >= size) {
        machine_.reportError(msg::kIndexOutOfRange, {idx[j], int64_t{size} - 1});
        return false;
      }
      // Row-major combination: for sizes {3, 4}, indices {2, 1} give 2 * 4 + 1 = 9.
      e = e * size + idx[j];
    }
    // Fewer indices than dimensions address the start of the remaining block.
    for (int d = firstDimension + static_cast<int>(idx.size()); d < v.dimensionCount; ++d)
      e *= v.dimensions[d];
    out = e;
    return true;
  };

  // An empty index list addresses element 0.
  if (indices.empty()) {
    element = 0;
    return true;
  }
  // Here the first index is taken as a packed reference, with the target variable in its upper 32
  // bits as pushReference builds it. One index alone passes the reference through unchanged.
  if (isDereferencing(at.variable)) {
    int64_t reference = indices[0];
    if (indices.size() == 1) {
      element = reference;
      return true;
    }
    int64_t target = static_cast<int64_t>(static_cast<uint64_t>(reference) >> 32);
    const Variable* v = machine_.variables.find(target);
    if (!v || target < kFirstUserVariable) {
      machine_.reportError(msg::kDerefIndexCount, {target});
      return false;
    }
    int64_t inner = 0;
    if (indices.size() == 2) {
      // The second index is an element of the referenced variable: checked against its size.
      if (indices[1] < 0 || indices[1] >= v->count) {
        machine_.reportError(msg::kIndexOutOfRange, {indices[1], v->count - 1});
        return false;
      }
      inner = indices[1];
    } else {
      if (v->dimensionCount != static_cast<int>(indices.size()) - 1) {
        machine_.reportError(msg::kDerefIndexCount, {target});
        return false;
      }
      if (!combine(*v, indices.subspan(1), 0, inner)) return false;
    }
    // The result is packed again as target and inner element, in the same layout as a reference.
    element =
        static_cast<int64_t>((static_cast<uint64_t>(target) << 32) + static_cast<uint64_t>(inner));
    return true;
  }
  const Variable* v = machine_.variables.find(at.variable);
  if (!v) {
    // A system variable with no table entry cannot be indexed; its message names the first index.
    if (at.variable >= kFirstUserVariable) {
      machine_.reportError(msg::kNoVariable, {at.variable});
      return false;
    }
    machine_.reportError(msg::kIndexOutOfRange, {indices[0], int64_t{0}});
    return false;
  }
  return combine(*v, indices, 0, element);
}

bool Evaluator::opCloseIndex() {
  if (level_ == 0) return refuse();
  --level_;
  const IndexLevel at = levels_[level_];
  // Slots above the placeholder are the indices; more than eight are refused before they are
  // copied into the fixed array.
  int count = height_ - (at.start + 1);
  if (count < 0 || count > kMaxIndices) return refuse();
  std::array<int64_t, kMaxIndices> indices{};
  for (int j = 0; j < count; ++j) {
    const Slot& s = stack_[at.start + 1 + j];
    // A text index cannot select an element.
    if (s.str != 0) {
      machine_.reportError(msg::kMixedKinds);
      return false;
    }
    indices[j] = s.i;
  }
  // Dropping to the level's start removes the placeholder and the indices, so the element pushed
  // below takes the placeholder's place.
  height_ = at.start;
  if (declaration_ && level_ == 0) {
    declaredCount_ = count;
    declared_ = indices;
    last_ = VariableReference{at.variable, 0, at.kind, false};
    return true;
  }
  int64_t element = 0;
  if (!elementOf(at, {indices.data(), static_cast<size_t>(count)}, element)) return false;
  last_ = VariableReference{at.variable, element, at.kind, false};
  if (at.kind != 0) return pushReference(at.variable, element);
  return pushVariable(at.variable, element);
}

// --- operators --------------------------------------------------------------------

Evaluator::Slot* Evaluator::binaryOperands() {
  if (height_ < 2) {
    refuse();
    return nullptr;
  }
  // The right operand is popped but still readable at stack_[height_]; the left slot receives the
  // result.
  --height_;
  return &stack_[height_ - 1];
}

bool Evaluator::mixed(const Slot& l, const Slot& r) {
  // Only exactly one text operand counts as mixed; two texts are left to each operator.
  if ((l.str == 0) == (r.str == 0)) return false;
  machine_.reportError(msg::kMixedKinds);
  return true;
}

bool Evaluator::opNegate() {
  if (height_ < 1) return refuse();
  Slot& s = stack_[height_ - 1];
  if (s.str != 0) {
    machine_.reportError(msg::kMixedKinds);
    return false;
  }
  if (intContext())
    s.i = wrapSub(0, s.i);
  else
    s.f = -s.f;
  return true;
}

bool Evaluator::opToText() {
  if (height_ < 1) return refuse();
  // The slot is copied because the pop below lets newString reuse that stack position.
  Slot s = stack_[height_ - 1];
  if (s.str != 0) return true;
  uint16_t number = 0;
  --height_;  // the text takes the number's place
  char* out = newString(number);
  if (!out) return false;
  // snprintf returns the full length even when it truncated, so the stored length is clamped to
  // 4095 and a negative return counts as empty.
  int n = intContext() ? std::snprintf(out, kBufferBytes, "%lld", static_cast<long long>(s.i))
                       : std::snprintf(out, kBufferBytes, "%f", s.f);
  poolLength_[number] =
      static_cast<uint16_t>(n < 0                                 ? 0
                            : n >= static_cast<int>(kBufferBytes) ? kBufferBytes - 1
                                                                  : n);
  stack_[height_++] = Slot{0, 0.0, number};
  return true;
}

bool Evaluator::opToNumber() {
  if (height_ < 1) return refuse();
  Slot& s = stack_[height_ - 1];
  if (s.str == 0) return true;
  int64_t i = 0;
  double f = 0.0;
  switch (parseTextNumber(std::string_view(text(s), poolLength_[s.str]), i, f)) {
    // A bad hexadecimal text fails without a message here, unlike a bad decimal one.
    case TextNumberKind::BadHex:
      return false;
    case TextNumberKind::BadDecimal:
      machine_.reportError(msg::kBadNumberText);
      return false;
    case TextNumberKind::Real:
      s = intContext() ? Slot{truncateToInteger(f), 0.0, 0} : Slot{0, f, 0};
      return true;
    case TextNumberKind::Integer:
      s = intContext() ? Slot{i, 0.0, 0} : Slot{0, static_cast<double>(i), 0};
      return true;
  }
  return true;
}

template <typename IntOp, typename RealOp>
bool Evaluator::arithmetic(IntOp intOp, RealOp realOp) {
  Slot* l = binaryOperands();
  if (!l) return false;
  const Slot& r = stack_[height_];
  if (mixed(*l, r)) return false;
  // After the mixed check both operands are texts here, which arithmetic refuses.
  if (l->str != 0) {
    machine_.reportError(msg::kMixedKinds);
    return false;
  }
  if (intContext())
    l->i = intOp(l->i, r.i);
  else
    l->f = realOp(l->f, r.f);
  return true;
}

bool Evaluator::opAdd() {
  Slot* l = binaryOperands();
  if (!l) return false;
  const Slot& r = stack_[height_];
  if (mixed(*l, r)) return false;
  if (l->str != 0) {
    size_t a = poolLength_[l->str], b = poolLength_[r.str];
    // When the joined text would not fit in one buffer, the left text is kept unchanged and the
    // right is dropped.
    if (a + b < kBufferBytes) {
      std::memcpy(text(*l) + a, text(r), b);
      text(*l)[a + b] = 0;
      poolLength_[l->str] = static_cast<uint16_t>(a + b);
    }
    return true;
  }
  if (intContext())
    l->i = wrapAdd(l->i, r.i);
  else
    l->f += r.f;
  return true;
}
bool Evaluator::opSubtract() {
  return arithmetic(wrapSub, [](double a, double b) { return a - b; });
}
bool Evaluator::opMultiply() {
  return arithmetic(wrapMul, [](double a, double b) { return a * b; });
}
bool Evaluator::opDivide() {
  return arithmetic(safeDiv, [](double a, double b) { return b == 0.0 ? 0.0 : a / b; });
}
// In a real context the integer-only operators keep the left operand.
bool Evaluator::opRemainder() {
  return arithmetic(safeRem, [](double a, double) { return a; });
}
// In a real context the left operand stays as it is; the bitwise operators change integers only.
bool Evaluator::opBitAnd() {
  return arithmetic([](int64_t a, int64_t b) { return a & b; }, [](double a, double) { return a; });
}
bool Evaluator::opBitOr() {
  return arithmetic([](int64_t a, int64_t b) { return a | b; }, [](double a, double) { return a; });
}
bool Evaluator::opBitXor() {
  return arithmetic([](int64_t a, int64_t b) { return a ^ b; }, [](double a, double) { return a; });
}

template <typename Compare>
bool Evaluator::comparison(Compare compare, bool textAllowed) {
  Slot* l = binaryOperands();
  if (!l) return false;
  const Slot& r = stack_[height_];
  if (mixed(*l, r)) return false;
  int order;
  if (l->str != 0) {
    // Texts can only be tested for equality; ordering two texts is refused.
    if (!textAllowed) {
      machine_.reportError(msg::kMixedKinds);
      return false;
    }
    std::string_view a(text(*l), poolLength_[l->str]), b(text(r), poolLength_[r.str]);
    // Byte-wise unsigned order, as memcmp gives it.
    int c = std::memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
    // With equal common bytes the shorter text is less, so "ab" orders before "abc".
    order = c != 0 ? (c < 0 ? -1 : 1) : (a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0);
  } else if (intContext()) {
    order = l->i < r.i ? -1 : l->i > r.i ? 1 : 0;
  } else {
    // NaN compares unequal to everything and neither greater nor less.
    order = l->f < r.f ? -1 : l->f > r.f ? 1 : l->f == r.f ? 0 : 2;
  }
  bool result = compare(order);
  // The result is always a number, even when texts were compared.
  l->str = 0;
  if (intContext())
    l->i = result ? 1 : 0;
  else
    l->f = result ? 1.0 : 0.0;
  return true;
}

bool Evaluator::opEqual() {
  return comparison([](int o) { return o == 0; }, true);
}
bool Evaluator::opNotEqual() {
  return comparison([](int o) { return o != 0; }, true);
}
bool Evaluator::opGreater() {
  return comparison([](int o) { return o == 1; }, false);
}
bool Evaluator::opLess() {
  return comparison([](int o) { return o == -1; }, false);
}
bool Evaluator::opGreaterEqual() {
  return comparison([](int o) { return o == 1 || o == 0; }, false);
}
bool Evaluator::opLessEqual() {
  return comparison([](int o) { return o == -1 || o == 0; }, false);
}

bool Evaluator::opLogicalAnd() {
  // Both operands are already on the stack, so there is no short-circuit; the result is 1 or 0.
  return arithmetic([](int64_t a, int64_t b) -> int64_t { return a != 0 && b != 0; },
                    [](double a, double b) { return a != 0.0 && b != 0.0 ? 1.0 : 0.0; });
}
bool Evaluator::opLogicalOr() {
  return arithmetic([](int64_t a, int64_t b) -> int64_t { return a != 0 || b != 0; },
                    [](double a, double b) { return a != 0.0 || b != 0.0 ? 1.0 : 0.0; });
}

// The separator has no effect and leaves the stack as it was.
bool Evaluator::opNothing() {
  return true;
}

}  // namespace vx::script
