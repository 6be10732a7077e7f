// The expression evaluator: postfix bytecode run on a fixed stack of 1024 slots with
// a pool of 4096-byte string buffers, in one of four modes (integer or real
// arithmetic, number or text result). It also records which variable an expression
// named, which is how commands learn where to store results.
//
// Contract: not re-entrant; a string result is valid until the next evaluation. An
// evaluation allocates nothing once the pool buffers it needs exist. Expressions
// that would exceed the stack, the pool, the eight indices or the index nesting are
// refused with message 900030 instead of writing past the fixed tables.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "script/ExpressionOpcodes.h"

namespace vx::script {

class ScriptMachine;

struct VariableReference {
  int64_t variable = -1;
  int64_t element = 0;
  uint8_t kind = 0;  // 0 plain, 1 grave-accent prefix, 2 number-sign prefix
  bool whole = false;
};

enum EvalMode : uint8_t {
  kModeInteger = 1,
  kModeReal = 2,
  kModeIntegerText = 3,
  kModeRealText = 4
};

class Evaluator {
 public:
  static constexpr int kStackSlots = 1024;
  static constexpr int kPoolBuffers = 1023;
  static constexpr int kMaxIndices = 8;
  static constexpr int kMaxIndexLevels = 128;
  static constexpr size_t kBufferBytes = 4096;

  explicit Evaluator(ScriptMachine& machine);
  ~Evaluator();

  // The entry points; each returns what slot 0 holds even after a failure, which
  // failed() then tells.
  int64_t evalInteger(std::span<const uint8_t> code);
  int64_t evalRealAsInteger(std::span<const uint8_t> code);
  double evalIntegerAsReal(std::span<const uint8_t> code);
  double evalReal(std::span<const uint8_t> code);
  // Texts go into `out` (kBufferBytes) with a NUL; the length is 0 and `out` is
  // untouched when slot 0 does not hold a text.
  size_t evalString(std::span<const uint8_t> code, char* out);
  size_t evalRealString(std::span<const uint8_t> code, char* out);

  // Entry points chosen by an argument record's evaluation kind.
  int64_t integerByKind(uint8_t kind, std::span<const uint8_t> code);
  double realByKind(uint8_t kind, std::span<const uint8_t> code);
  size_t stringByKind(uint8_t kind, std::span<const uint8_t> code, char* out);

  // Runs in the mode chosen by the kind and leaves slot 0 for inspection: used by
  // commands whose argument may be of any kind.
  struct AnyValue {
    bool isText = false;
    bool isReal = false;
    int64_t integer = 0;
    double real = 0.0;
    std::string_view text;  // valid until the next evaluation
  };
  AnyValue evalAny(uint8_t kind, std::span<const uint8_t> code);

  // The dimension command's declaration mode: the indices of the closing ")" become
  // the declared sizes. Returns false on failure.
  bool evalDeclaration(std::span<const uint8_t> code);
  std::span<const int64_t> declaredSizes() const {
    return {declared_.data(), static_cast<size_t>(declaredCount_)};
  }

  // The variable a destination expression names. A lone variable element is decoded
  // directly (the common case of an assignment); anything else is evaluated.
  VariableReference destinationOf(uint8_t kind, std::span<const uint8_t> code);

  bool failed() const { return failed_; }
  const VariableReference& lastReference() const { return last_; }

  // In load-time mode the variable opcodes fail and mark the expression as not constant.
  void setLoadTimeMode(bool on) { loadTime_ = on; }
  bool loadTimeFlag() const { return loadTimeFlag_; }

 private:
  struct Slot {
    int64_t i;
    double f;
    uint16_t str;  // 0 = a number, else the pool buffer holding the text
  };
  struct IndexLevel {
    int start;
    int64_t variable;
    uint8_t kind;
  };
  using OpHandler = bool (Evaluator::*)();
  static const std::array<OpHandler, 256> kDispatch;  // by opcode byte, from the opcode table

  bool run(std::span<const uint8_t> code, uint8_t mode);
  bool intContext() const {
    return mode_ == kModeInteger || mode_ == kModeIntegerText || level_ > 0;
  }
  bool refuse();  // a limit or a malformed element: message 900030
  bool pushInteger(int64_t v);
  bool pushReal(double v);
  // A new pool buffer for a text; nullptr (after a message) when the pool is used up.
  char* newString(uint16_t& number);
  bool pushText(std::string_view text);
  bool pushVariable(int64_t variable, int64_t element);
  bool pushReference(int64_t variable, int64_t element);
  char* text(const Slot& s) { return pool_[s.str].get(); }
  size_t copyResult(char* out);
  bool readVariableOperand(int64_t& variable, uint8_t& kind);
  bool elementOf(const IndexLevel& at, std::span<const int64_t> indices, int64_t& element);
  Slot* binaryOperands();
  bool mixed(const Slot& l, const Slot& r);

  bool opUnknown();
  // One member per opcode: op<Name> for each row of the opcode table.
#define VX_EVALUATOR_OP(code, name, form, bytes, symbol, precedence, meaning) bool op##name();
  VX_EXPRESSION_OPCODES(VX_EVALUATOR_OP)
#undef VX_EVALUATOR_OP
  template <typename IntOp, typename RealOp>
  bool arithmetic(IntOp intOp, RealOp realOp);
  template <typename Compare>
  bool comparison(Compare compare, bool textAllowed);

  ScriptMachine& machine_;
  std::array<Slot, kStackSlots> stack_{};
  int height_ = 0;
  std::array<std::unique_ptr<char[]>, kPoolBuffers + 1> pool_;
  std::array<uint16_t, kPoolBuffers + 1> poolLength_{};
  int nextString_ = 1;
  int level_ = 0;
  std::array<IndexLevel, kMaxIndexLevels> levels_{};
  VariableReference last_;
  bool loadTime_ = false;
  bool loadTimeFlag_ = false;
  bool declaration_ = false;
  std::array<int64_t, kMaxIndices> declared_{};
  int declaredCount_ = 0;
  uint8_t mode_ = kModeInteger;
  bool failed_ = false;
  uint8_t opcode_ = 0;
  const uint8_t* operand_ = nullptr;
  uint16_t operandLength_ = 0;
};

}  // namespace vx::script
