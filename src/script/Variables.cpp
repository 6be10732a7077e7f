/*
 * Sizes and edits a Variable's storage. elementCount multiplies the dimensions, and allocate uses
 * that count to fill only the vector that matches the kind and to empty the other two. resize and
 * the element helpers keep count equal to that vector's size, so holds() bounds every index.
 */
#include "script/Variables.h"

namespace vx::script {

int64_t VariableTable::elementCount(const Variable& v) {
  if (v.dimensionCount <= 0) return 0;
  int64_t count = 1;
  // Example: dimensions 2000, 2000 and 2 reach 4,000,000 after two steps, which is within the
  // limit, then 8,000,000, so the result is 4,000,001. A dimension count above kMaxDimensions
  // reads only the first eight.
  for (int d = 0; d < v.dimensionCount && d < kMaxDimensions; ++d) {
    int64_t size = v.dimensions[d];
    if (size <= 0) return 0;
    count *= size;
    // Stop before the product can overflow; anything above the limit is refused anyway.
    if (count > kMaxElements) return kMaxElements + 1;
  }
  return count;
}

AllocationResult VariableTable::allocate(Variable& v, uint8_t kind, const InitialValue& value) {
  int64_t count = elementCount(v);
  if (count <= 0) return AllocationResult::NotPositive;
  if (count > kMaxElements) return AllocationResult::TooMany;
  v.kind = kind;
  v.count = count;
  v.integers.clear();
  v.reals.clear();
  v.strings.clear();
  switch (kind) {
    case kKindInteger:
      v.integers.assign(count, value.integer);
      break;
    case kKindReal:
      v.reals.assign(count, value.real);
      break;
    case kKindString:
      v.strings.assign(count, std::string(value.text.substr(0, kMaxTextBytes)));
      break;
    // A kind outside the three leaves count at 0 but still returns Ok, so holds() then refuses
    // every element.
    default:
      v.count = 0;
      break;
  }
  v.integers.shrink_to_fit();
  v.reals.shrink_to_fit();
  v.strings.shrink_to_fit();
  return AllocationResult::Ok;
}

AllocationResult VariableTable::resize(Variable& v, int64_t newCount) {
  if (newCount <= 0) return AllocationResult::NotPositive;
  if (newCount > kMaxElements) return AllocationResult::TooMany;
  // New elements are 0, 0.0 or empty texts. An undefined kind is refused as NotPositive.
  switch (v.kind) {
    case kKindInteger:
      v.integers.resize(newCount, 0);
      break;
    case kKindReal:
      v.reals.resize(newCount, 0.0);
      break;
    case kKindString:
      v.strings.resize(newCount);
      break;
    default:
      return AllocationResult::NotPositive;
  }
  v.count = newCount;
  v.dimensions[0] = static_cast<int32_t>(newCount);
  return AllocationResult::Ok;
}

void VariableTable::clearElement(Variable& v, int64_t e) {
  if (!v.holds(e)) return;
  switch (v.kind) {
    case kKindInteger:
      v.integers[e] = 0;
      break;
    case kKindReal:
      v.reals[e] = 0.0;
      break;
    case kKindString:
      v.strings[e].clear();
      break;
    default:
      break;
  }
}

void VariableTable::moveElement(Variable& v, int64_t from, int64_t to) {
  // Nothing moves unless both indices are inside the variable.
  if (!v.holds(from) || !v.holds(to)) return;
  switch (v.kind) {
    case kKindInteger:
      v.integers[to] = v.integers[from];
      break;
    case kKindReal:
      v.reals[to] = v.reals[from];
      break;
    // Swap keeps both buffers alive; the caller clears the vacated element afterwards.
    case kKindString:
      v.strings[to].swap(v.strings[from]);
      break;
    default:
      break;
  }
}

}  // namespace vx::script
