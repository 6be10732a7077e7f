// Assignment, the three dimension commands and variable information.
#include <array>
#include <cstring>

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

// Implements assignment, the integer, real and string dimension commands, and VAR_INFO. Assignment
// and dimensioning take raw argument records from m.currentArguments and evaluate them with
// m.evaluator, returning -1 whenever evaluationStopped reports a stop. Variables numbered below
// kFirstUserVariable are system variables, written through the writeSystem* calls. User variables
// live in m.variables, and both whole-variable writes and redimensioning go through
// m.allocateVariable with an InitialValue.
constexpr auto kVarInfo = command("VAR_INFO");

// Redimensions the variable named by the first argument (declaration mode) and
// fills it with the value the callback evaluates from the second argument.
template <typename Fill>
int8_t redimension(Engine& e, uint8_t kind, Fill fill) {
  ScriptMachine& m = e.script;
  auto a = m.currentArguments();
  // Fewer than two arguments does nothing.
  if (a.size() < 2) return 0;
  m.evaluator.evalDeclaration(m.expressionOf(a[0]));
  if (evaluationStopped(m)) return -1;
  VariableReference ref = m.evaluator.lastReference();
  auto declared = m.evaluator.declaredSizes();
  std::array<int64_t, kMaxDimensions> sizes{};
  size_t count = declared.size();
  std::copy(declared.begin(), declared.end(), sizes.begin());
  Variable* v = m.variables.find(ref.variable);
  // System variables are ignored here without a message.
  if (ref.variable < kFirstUserVariable) return 0;
  if (!v) return fail(m, msg::kNoVariable, {ref.variable});
  InitialValue value;
  std::array<char, Evaluator::kBufferBytes> text{};
  // text outlives fill, so a string view placed in value stays valid through allocateVariable.
  if (!fill(m, a[1], value, text.data())) return -1;
  Variable old = *v;  // dimensions only matter; storage is replaced on success
  v->dimensionCount = static_cast<int8_t>(count);
  v->dimensions.fill(0);
  // Negative sizes are stored as -1, and sizes over kMaxElements as kMaxElements + 1.
  for (size_t i = 0; i < count; ++i) {
    int64_t s = sizes[i];
    // Sizes beyond 32 bits are refused like any too-large array.
    v->dimensions[i] = s > kMaxElements ? static_cast<int32_t>(kMaxElements + 1)
                       : s < 0          ? -1
                                        : static_cast<int32_t>(s);
  }
  // On failure only the dimensions are put back, since they were the only fields changed.
  if (!m.allocateVariable(*v, kind, value)) {
    v->dimensionCount = old.dimensionCount;
    v->dimensions = old.dimensions;
    return -1;
  }
  return 0;
}

}  // namespace

// Evaluates the destination from the first argument and the value from the second, converting the
// value to the destination's kind. The first argument's op selects plain or compound assignment.
int8_t let(Engine& e) {
  ScriptMachine& m = e.script;
  auto a = m.currentArguments();
  if (a.size() < 2) return 0;
  Evaluator& ev = m.evaluator;
  const VariableReference ref = ev.destinationOf(a[0].evalKind, m.expressionOf(a[0]));
  if (evaluationStopped(m)) return -1;
  const uint8_t op = a[0].op;
  const ArgumentRecord& valueArg = a[1];
  // A negative variable number ends the command quietly.
  if (ref.variable < 0) return 0;
  Variable* v = m.variables.find(ref.variable);
  if (ref.variable >= kFirstUserVariable && !v) return fail(m, msg::kNoVariable, {ref.variable});
  // A system variable absent from m.variables has the undefined kind, so it takes the integer
  // branch.
  uint8_t kind = v ? v->kind : uint8_t{kKindUndefined};
  if (ref.variable < kFirstUserVariable) {
    int status = 0;
    if (kind == kKindReal) {
      double x = ev.realByKind(valueArg.evalKind, m.expressionOf(valueArg));
      if (evaluationStopped(m)) return -1;
      status = m.writeSystemReal(ref.variable, ref.element, x, op);
    } else if (kind == kKindString) {
      std::array<char, Evaluator::kBufferBytes> text{};
      size_t n = ev.stringByKind(valueArg.evalKind, m.expressionOf(valueArg), text.data());
      if (evaluationStopped(m)) return -1;
      // String system writes ignore op.
      status = m.writeSystemString(ref.variable, ref.element, std::string_view(text.data(), n));
    } else {
      int64_t x = ev.integerByKind(valueArg.evalKind, m.expressionOf(valueArg));
      if (evaluationStopped(m)) return -1;
      status = m.writeSystemInteger(ref.variable, ref.element, x, op);
    }
    return status == 0 ? 0 : -1;
  }
  switch (kind) {
    case kKindInteger: {
      int64_t x = ev.integerByKind(valueArg.evalKind, m.expressionOf(valueArg));
      if (evaluationStopped(m)) return -1;
      // A whole-variable assignment reallocates the variable, filled with the value.
      if (ref.whole) return m.allocateVariable(*v, kKindInteger, InitialValue{x, 0.0, {}}) ? 0 : -1;
      // An element out of range is skipped and still returns 0.
      if (v->holds(ref.element)) applyIntegerOperator(v->integers[ref.element], x, op);
      return 0;
    }
    case kKindReal: {
      double x = ev.realByKind(valueArg.evalKind, m.expressionOf(valueArg));
      if (evaluationStopped(m)) return -1;
      if (ref.whole) return m.allocateVariable(*v, kKindReal, InitialValue{0, x, {}}) ? 0 : -1;
      if (v->holds(ref.element)) applyRealOperator(v->reals[ref.element], x, op);
      return 0;
    }
    case kKindString: {
      std::array<char, Evaluator::kBufferBytes> text{};
      size_t n = ev.stringByKind(valueArg.evalKind, m.expressionOf(valueArg), text.data());
      if (evaluationStopped(m)) return -1;
      std::string_view value(text.data(), n);
      if (ref.whole)
        return m.allocateVariable(*v, kKindString, InitialValue{0, 0.0, value}) ? 0 : -1;
      // Strings accept only op 0, which assigns, and op 1, which appends.
      if (op > 1) return fail(m, msg::kKindMismatch);
      if (!v->holds(ref.element)) return 0;
      std::string& s = v->strings[ref.element];
      // An append that would reach kBufferBytes leaves the string unchanged.
      if (op == 0)
        s.assign(value);
      else if (s.size() + value.size() < Evaluator::kBufferBytes)
        s.append(value);
      return 0;
    }
    default:
      return 0;
  }
}

int8_t dimInteger(Engine& e) {
  return redimension(e, kKindInteger,
                     [](ScriptMachine& m, const ArgumentRecord& r, InitialValue& v, char*) {
                       v.integer = m.evaluator.integerByKind(r.evalKind, m.expressionOf(r));
                       return !evaluationStopped(m);
                     });
}

int8_t dimReal(Engine& e) {
  return redimension(e, kKindReal,
                     [](ScriptMachine& m, const ArgumentRecord& r, InitialValue& v, char*) {
                       v.real = m.evaluator.realByKind(r.evalKind, m.expressionOf(r));
                       return !evaluationStopped(m);
                     });
}

// The text is written into redimension's buffer, so the view in v.text stays valid.
int8_t dimString(Engine& e) {
  return redimension(e, kKindString,
                     [](ScriptMachine& m, const ArgumentRecord& r, InitialValue& v, char* text) {
                       size_t n = m.evaluator.stringByKind(r.evalKind, m.expressionOf(r), text);
                       v.text = std::string_view(text, n);
                       return !evaluationStopped(m);
                     });
}

// Reads one fact about the source variable into result. A missing source variable stores nothing
// and returns 0.
int8_t varInfo(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kVarInfo.slot) != 0) return -1;
  VariableReference source = m.args.destination(kVarInfo.param("source"));
  VariableReference dest = m.args.destination(kVarInfo.param("result"));
  if (m.engineAborted()) return -1;
  const Variable* v = m.variables.find(source.variable);
  if (!v) return 0;
  auto store = [&](int64_t value) {
    m.storeNumber(dest, value);
    return m.engineAborted() ? int8_t{-1} : int8_t{0};
  };
  auto sourceText = [&] { return m.readString(source.variable, source.element); };
  // The lowest-numbered selector given decides what is read.
  constexpr int kFirstSelector = kVarInfo.param("kind"),
                kLastSelector = kVarInfo.param("char_code");
  constexpr int kDim1 = kVarInfo.param("dim1"), kFrom = kVarInfo.param("from");
  int sel = kFirstSelector;
  while (sel <= kLastSelector && !m.args.has(sel)) ++sel;
  switch (sel) {
    case kVarInfo.param("kind"):
      return store(v->kind);
    case kVarInfo.param("char_width"): {
      std::string s = sourceText();
      if (s.empty()) return fail(m, msg::kEmptyText);
      return store(static_cast<int64_t>(sjis::charLength(s, 0)));
    }
    case kVarInfo.param("dimensions"):
      return store(v->dimensionCount);
    case kDim1:
    case kVarInfo.param("dim2"):
    case kVarInfo.param("dim3"):
    case kVarInfo.param("dim4"):
    case kVarInfo.param("dim5"):
    case kVarInfo.param("dim6"):
    case kVarInfo.param("dim7"):
    case kVarInfo.param("dim8"):
      // Subtracting kDim1 maps dim1 to dim8 onto dimension indexes 0 to 7.
      return store(v->dimensions[sel - kDim1]);
    case kVarInfo.param("length"): {
      std::string s = sourceText();
      int64_t chars = 0;
      // Counts characters, not bytes: "A" followed by one two-byte character gives 2.
      for (size_t i = 0; i < s.size(); i += sjis::charLength(s, i)) ++chars;
      return store(chars);
    }
    case kVarInfo.param("find"): {
      // The search runs from from, raised to 0 if negative, up to the first dimension bounded by
      // count. It stores the first matching index, or -1 when nothing matches.
      int64_t end = v->dimensionCount > 0 ? v->dimensions[0] : 0;
      if (end > v->count) end = v->count;
      int64_t from = m.args.value(kFrom, 0);
      int64_t found = -1;
      if (v->kind == kKindInteger) {
        int64_t wanted = m.args.value(kVarInfo.param("find_int"), 0);
        for (int64_t i = from < 0 ? 0 : from; i < end && found < 0; ++i)
          if (v->integers[i] == wanted) found = i;
      } else if (v->kind == kKindReal) {
        double wanted = m.args.real(kVarInfo.param("find_real"), 0.0);
        for (int64_t i = from < 0 ? 0 : from; i < end && found < 0; ++i)
          if (v->reals[i] == wanted) found = i;
      } else if (v->kind == kKindString) {
        std::string_view wanted = m.args.text(kVarInfo.param("find_string"));
        for (int64_t i = from < 0 ? 0 : from; i < end && found < 0; ++i)
          if (v->strings[i] == wanted) found = i;
      }
      return store(found);
    }
    case kVarInfo.param("find_min"): {
      // Only string variables are searched, with byte-wise std::string ordering; on ties the
      // earliest index wins.
      if (v->kind != kKindString || v->count == 0) return store(-1);
      int64_t from = m.args.value(kFrom, 0), to = m.args.value(kVarInfo.param("to"), v->count - 1);
      if (from < 0) from = 0;
      // to is capped at the last element, while from is raised to 0 when negative.
      if (to > v->count - 1) to = v->count - 1;
      int64_t best = -1;
      for (int64_t i = from; i <= to; ++i)
        if (best < 0 || v->strings[i] < v->strings[best]) best = i;
      return store(best);
    }
    case kVarInfo.param("char_code"): {
      std::string s = sourceText();
      if (s.empty()) return store(0);
      auto b0 = static_cast<uint8_t>(s[0]);
      // A lead byte followed by another byte gives a two-byte code; for example, 0x81 and 0x40
      // give 33088.
      if (sjis::isLeadByte(b0) && s.size() > 1) return store(b0 * 256 + static_cast<uint8_t>(s[1]));
      return store(b0);
    }
    default:
      return 0;
  }
}

}  // namespace vx::script::commands
