#include "graphics/BoundedOperators.h"

#include <algorithm>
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

int64_t applyBounded(AssignOperator op, int64_t old, int64_t value,
                     std::optional<ValueBounds> bounds) {
  switch (op) {
    case AssignOperator::Set:
      return value;
    case AssignOperator::Add: {
      const int64_t r = wrapAdd(old, value);
      return bounds ? std::min(r, bounds->maximum) : r;
    }
    case AssignOperator::Subtract: {
      const int64_t r = wrapSub(old, value);
      return bounds ? std::max(r, bounds->minimum) : r;
    }
    case AssignOperator::Multiply: {
      const int64_t r = wrapMul(old, value);
      return bounds ? std::clamp(r, bounds->minimum, bounds->maximum) : r;
    }
    case AssignOperator::Divide: {
      if (value == 0) return old;
      const int64_t r = safeDiv(old, value);
      return bounds ? std::clamp(r, bounds->minimum, bounds->maximum) : r;
    }
  }
  return old;
}

}  // namespace vx
