/*
 * Binds a command's argument records to parameter numbers. bind evaluates each record once
 * according to its declared kind, storing the integer value, the text in a per-index buffer and
 * the last variable reference, and then range-checks the value. position_ maps a parameter to its
 * 1-based index in args_ and buffers_, where 0 is never a bound index. text and textData return
 * what the last bind stored, real and integer evaluate the raw expression again on every call, and
 * destination evaluates once and keeps the result.
 */
#include "script/ArgumentBinder.h"

#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"
#include "script/ScriptMachine.h"

namespace vx::script {

ArgumentBinder::ArgumentBinder(ScriptMachine& machine) : machine_(machine) {}
ArgumentBinder::~ArgumentBinder() = default;

std::string_view ArgumentBinder::text(int p) const {
  if (!has(p)) return {};
  int i = position_[p];
  // The view uses the stored length rather than a terminator. A parameter with no buffer, such as
  // a number, gives an empty view.
  return buffers_[i] ? std::string_view(buffers_[i].get(), args_[i].textLength)
                     : std::string_view();
}

const char* ArgumentBinder::textData(int p) const {
  if (!has(p) || !buffers_[position_[p]]) return "";
  return buffers_[position_[p]].get();
}

std::span<const uint8_t> ArgumentBinder::raw(int p) const {
  if (!has(p)) return {};
  return machine_.expressionOf(*args_[position_[p]].record);
}

VariableReference ArgumentBinder::destination(int p) {
  if (!has(p)) return {};
  BoundArgument& a = args_[position_[p]];
  // A negative variable number, whether left by bind or from the default, is worked out once from
  // the raw expression and cached. Later calls then reuse it.
  if (a.reference.variable < 0) {
    a.reference = machine_.evaluator.destinationOf(a.record->evalKind, raw(p));
  }
  return a.reference;
}

double ArgumentBinder::real(int p, double fallback) {
  if (!has(p)) return fallback;
  return machine_.evaluator.realByKind(evaluationKind(p), raw(p));
}

int64_t ArgumentBinder::integer(int p, int64_t fallback) {
  if (!has(p)) return fallback;
  return machine_.evaluator.integerByKind(evaluationKind(p), raw(p));
}

bool ArgumentBinder::checkRange(int slot, int p, int64_t v) {
  uint8_t rangeClass = machine_.commands.rangeClass(slot, p);
  // Parameters with no range class, or with an unknown one, always pass.
  if (rangeClass == kAnyValue || rangeClass >= kRangeClassCount) return true;
  const RangeClassRow& r = rangeClassRow(rangeClass);
  std::string command(machine_.commands.name(slot));
  std::string parameter(machine_.commands.parameterName(slot, p));
  switch (rangeClass) {
    case kNonNegative:
    case kPositive:
      // The full 64-bit value is compared.
      if (v >= r.minimum) return true;
      machine_.reportError(r.message, {command, parameter, v, r.minimum});
      return false;
    case kColourOrMinusOne:
      // Accepts -1 to 16777215. For example, -1 becomes 0 after the unsigned add, while -2 wraps
      // to a huge number and fails.
      if (static_cast<uint64_t>(v) + 1 <= 16777216u) return true;
      machine_.reportError(r.message, {command, parameter, v});
      return false;
    case kColour:
      // A negative value converts to a huge unsigned number and fails.
      if (static_cast<uint64_t>(v) <= 16777215u) return true;
      machine_.reportError(r.message, {command, parameter, v});
      return false;
    case kScreenX:
    case kScreenY: {
      int64_t limit =
          (rangeClass == kScreenX ? machine_.host.screenWidth() : machine_.host.screenHeight()) - 1;
      if (v >= 0 && v <= limit) return true;
      machine_.reportError(r.message, {command, parameter, v, int64_t{0}, limit});
      return false;
    }
    case kWindowNumber:
      // A negative window number is reported as a missing argument, not as an out-of-range one.
      if (v < 0) {
        machine_.reportError(msg::kArgumentMissing, {command, parameter, v});
        return false;
      }
      if (v > 3) {
        machine_.reportError(msg::kArgumentOutOfRange, {command, parameter, v, int64_t{3}});
        return false;
      }
      return true;
    default:
      // The low 32 bits as an unsigned offset from the minimum.
      if (static_cast<uint32_t>(static_cast<uint64_t>(v) - static_cast<uint64_t>(r.minimum)) <=
          static_cast<uint32_t>(r.maximum - r.minimum))
        return true;
      machine_.reportError(r.message, {command, parameter, v, r.minimum, r.maximum});
      return false;
  }
}

int ArgumentBinder::bind(int slot, bool callMode) {
  // Cleared so that parameters from the previous command do not appear bound. When a parameter
  // repeats, the later record's index overwrites the earlier one.
  position_.fill(0);
  auto records = machine_.currentArguments();
  count_ = static_cast<int>(records.size());
  Evaluator& eval = machine_.evaluator;
  for (int i = 1; i <= count_; ++i) {
    const ArgumentRecord& r = records[i - 1];
    BoundArgument& a = args_[i];
    a.record = &r;
    a.value = 0;
    a.textLength = 0;
    a.reference = VariableReference{};
    // A parameter number beyond the declared range cannot be addressed by handlers.
    if (r.param >= kParameterNumbers) continue;
    position_[r.param] = static_cast<uint8_t>(i);
    switch (machine_.commands.kind(slot, r.param)) {
      case kParamNumber:
        a.value = eval.integerByKind(r.evalKind, machine_.expressionOf(r));
        a.reference = eval.lastReference();
        break;
      case kParamText: {
        auto& buffer = buffers_[i];
        // A buffer is allocated the first time its index holds text and is then kept for later
        // binds.
        if (!buffer) buffer = std::make_unique<char[]>(Evaluator::kBufferBytes);
        buffer[0] = 0;
        a.textLength = callMode
                           ? eval.evalString(machine_.expressionOf(r), buffer.get())
                           : eval.stringByKind(r.evalKind, machine_.expressionOf(r), buffer.get());
        // Setting the first byte to zero makes textData give an empty string when no text was
        // produced.
        if (a.textLength == 0) buffer[0] = 0;
        a.reference = eval.lastReference();
        break;
      }
      default:
        // Parameters of other kinds keep their position but are neither evaluated nor
        // range-checked.
        continue;
    }
    // A failed evaluation ends the bind only when the engine has aborted. Otherwise the value the
    // evaluation produced is kept and range-checked.
    if (eval.failed() && machine_.engineAborted()) return -1;
    if (!checkRange(slot, r.param, a.value)) return -1;
  }
  return 0;
}

}  // namespace vx::script
