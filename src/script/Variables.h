// The variable table: numbered script variables, each an array of 64-bit integers,
// doubles or texts. Numbers below 1000 are system variables whose values the engine
// computes on reading (SystemVariables); this file only holds storage and the
// allocation rules shared by every command that (re)dimensions a variable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

enum VariableKind : uint8_t {
  kKindUndefined = 0,
  kKindInteger = 1,
  kKindReal = 2,
  kKindString = 3
};

constexpr int kMaxDimensions = 8;
constexpr int64_t kMaxElements = 4'000'000;
constexpr int kFirstUserVariable = 1000;
// Texts are limited by the 4096-byte evaluation buffers.
constexpr size_t kTextBufferBytes = 4096;
constexpr size_t kMaxTextBytes = kTextBufferBytes - 1;

struct Variable {
  uint8_t group = 0;
  uint8_t kind = kKindUndefined;
  int8_t dimensionCount = 0;
  std::array<int32_t, kMaxDimensions> dimensions{};
  int64_t count = 0;
  std::vector<int64_t> integers;
  std::vector<double> reals;
  std::vector<std::string> strings;

  bool holds(int64_t element) const { return element >= 0 && element < count; }
};

// The initial value given to every element by an allocation.
struct InitialValue {
  int64_t integer = 0;
  double real = 0.0;
  std::string_view text;
};

// Why an allocation was refused; the caller reports the matching message.
enum class AllocationResult : uint8_t { Ok, TooMany, NotPositive };

class VariableTable {
 public:
  // Creates `slots` zero-filled records (the script header gives the number).
  void create(size_t slots) { variables_.assign(slots, Variable{}); }
  size_t size() const { return variables_.size(); }

  Variable* find(int64_t number) {
    return number >= 0 && static_cast<uint64_t>(number) < variables_.size() ? &variables_[number]
                                                                            : nullptr;
  }
  const Variable* find(int64_t number) const {
    return number >= 0 && static_cast<uint64_t>(number) < variables_.size() ? &variables_[number]
                                                                            : nullptr;
  }

  // The element count of the variable's dimensions (64-bit product); the result is
  // checked by allocate.
  static int64_t elementCount(const Variable& v);

  // Sets the kind, sizes the storage from the dimensions and fills every element.
  static AllocationResult allocate(Variable& v, uint8_t kind, const InitialValue& value);
  // One-dimensional resize keeping the first min(old, new) elements.
  static AllocationResult resize(Variable& v, int64_t newCount);
  // Clears element `e` to 0, 0.0 or the empty text by kind.
  static void clearElement(Variable& v, int64_t e);
  // Moves element `from` to `to` (same variable).
  static void moveElement(Variable& v, int64_t from, int64_t to);

 private:
  std::vector<Variable> variables_;
};

}  // namespace vx::script

namespace vx::script {

// The assignment operators 0-8 (set, add, subtract, multiply, divide, remainder, and,
// or, exclusive or) applied to an element. A zero divisor leaves the element.
inline void applyIntegerOperator(int64_t& target, int64_t value, uint8_t op) {
  auto u = [](int64_t x) { return static_cast<uint64_t>(x); };
  switch (op) {
    case 0:
      target = value;
      break;
    case 1:
      target = static_cast<int64_t>(u(target) + u(value));
      break;
    case 2:
      target = static_cast<int64_t>(u(target) - u(value));
      break;
    case 3:
      target = static_cast<int64_t>(u(target) * u(value));
      break;
    case 4:
      if (value == -1)
        target = static_cast<int64_t>(0 - u(target));
      else if (value != 0)
        target /= value;
      break;
    case 5:
      if (value == -1)
        target = 0;
      else if (value != 0)
        target %= value;
      break;
    case 6:
      target &= value;
      break;
    case 7:
      target |= value;
      break;
    case 8:
      target ^= value;
      break;
    default:
      break;
  }
}

int64_t truncateToInteger(double value);

inline void applyRealOperator(double& target, double value, uint8_t op) {
  switch (op) {
    case 0:
      target = value;
      break;
    case 1:
      target += value;
      break;
    case 2:
      target -= value;
      break;
    case 3:
      target *= value;
      break;
    case 4:
      if (value != 0.0) target /= value;
      break;
    case 5:
    case 6:
    case 7:
    case 8: {
      if (op == 5 && value == 0.0) break;
      int64_t a = truncateToInteger(target), b = truncateToInteger(value);
      if (op == 5 && b == 0) break;
      applyIntegerOperator(a, b, op);
      target = static_cast<double>(a);
      break;
    }
    default:
      break;
  }
}

}  // namespace vx::script
