// The assignment operators of layer and text-style arguments applied with optional
// bounds: add caps at the maximum, subtract raises to the minimum, multiply and divide
// clamp to both, and divide by zero keeps the old value.
#pragma once

#include <cstdint>
#include <optional>

namespace vx {

enum class AssignOperator : uint8_t { Set, Add, Subtract, Multiply, Divide };

struct ValueBounds {
  int64_t minimum;
  int64_t maximum;
};

// Without bounds the arithmetic is signed 64-bit (wrapping, division truncating toward
// zero); a plain set is stored as given in both cases.
int64_t applyBounded(AssignOperator op, int64_t old, int64_t value,
                     std::optional<ValueBounds> bounds = std::nullopt);

}  // namespace vx
