#include "graphics/BoundedOperators.h"

#include <limits>

namespace vx {

namespace {

// Wrapping arithmetic as the 64-bit machine does it, without undefined behaviour.
int64_t wrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t safeDiv(int64_t a, int64_t b) {
  if (a == std::numeric_limits<int64_t>::min() && b == -1) return a;  // wraps on hardware
  return a / b;
}

}  // namespace

// With bounds the result is computed without overflow first, so a huge step still
// ends at the bound instead of wrapping past it.
int64_t boundedExact(AssignOperator op, int64_t old, int64_t value, const ValueBounds& b) {
  __int128 r = old;
  switch (op) {
    case AssignOperator::Set:
      return value;
    case AssignOperator::Add:
      r += value;
      return static_cast<int64_t>(r > b.maximum ? b.maximum : r);
    case AssignOperator::Subtract:
      r -= value;
      return static_cast<int64_t>(r < b.minimum ? b.minimum : r);
    case AssignOperator::Multiply:
      r *= value;
      break;
    case AssignOperator::Divide:
      if (value == 0) return old;
      r /= value;
      break;
  }
  return static_cast<int64_t>(r < b.minimum ? b.minimum : r > b.maximum ? b.maximum : r);
}

int64_t applyBounded(AssignOperator op, int64_t old, int64_t value,
                     std::optional<ValueBounds> bounds) {
  if (bounds) return boundedExact(op, old, value, *bounds);
  switch (op) {
    case AssignOperator::Set:
      return value;
    case AssignOperator::Add:
      return wrapAdd(old, value);
    case AssignOperator::Subtract:
      return wrapSub(old, value);
    case AssignOperator::Multiply:
      return wrapMul(old, value);
    case AssignOperator::Divide:
      return value == 0 ? old : safeDiv(old, value);
  }
  return old;
}

}  // namespace vx
