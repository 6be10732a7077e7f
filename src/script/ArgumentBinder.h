// The argument binder: evaluates the current instruction's arguments by their
// declared kinds, applies the declared range classes and keeps, per parameter
// number, what the handler reads (value, text, raw expression, operator and the
// variable the expression named).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "script/CompiledScript.h"
#include "script/Evaluator.h"

namespace vx::script {

class ScriptMachine;

struct BoundArgument {
  const ArgumentRecord* record = nullptr;
  int64_t value = 0;
  size_t textLength = 0;
  VariableReference reference;
};

class ArgumentBinder {
 public:
  static constexpr int kMaxPositions = 256;

  explicit ArgumentBinder(ScriptMachine& machine);
  ~ArgumentBinder();

  // Returns 0, or -1 after a reported message. In call mode texts are always
  // evaluated as plain strings.
  int bind(int slot, bool callMode = false);

  bool has(int p) const { return p >= 0 && p < 100 && position_[p] != 0; }
  int64_t value(int p, int64_t fallback = 0) const {
    return has(p) ? args_[position_[p]].value : fallback;
  }
  std::string_view text(int p) const;
  // Null-terminated copy of the text (the buffer the binder owns).
  const char* textData(int p) const;
  std::span<const uint8_t> raw(int p) const;
  uint8_t evaluationKind(int p) const { return has(p) ? args_[position_[p]].record->evalKind : 0; }
  uint8_t assignOperator(int p) const { return has(p) ? args_[position_[p]].record->op : 0; }
  const VariableReference& reference(int p) const {
    return has(p) ? args_[position_[p]].reference : none_;
  }
  const ArgumentRecord* record(int p) const {
    return has(p) ? args_[position_[p]].record : nullptr;
  }

  // The variable a raw destination parameter names (evaluates it to learn the
  // reference); an empty reference when absent.
  VariableReference destination(int p);

  // Evaluations of a raw parameter by its own evaluation kind.
  double real(int p, double fallback = 0.0);
  int64_t integer(int p, int64_t fallback = 0);

  int count() const { return count_; }

 private:
  bool checkRange(int slot, int p, int64_t v);

  ScriptMachine& machine_;
  std::array<uint8_t, 100> position_{};
  std::array<BoundArgument, kMaxPositions> args_{};
  std::array<std::unique_ptr<char[]>, kMaxPositions> buffers_;
  int count_ = 0;
  VariableReference none_;
};

}  // namespace vx::script
