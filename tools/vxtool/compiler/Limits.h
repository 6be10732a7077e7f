// Every limit a compiled script must keep, in one table: the player's fixed tables
// (evaluation stack, text buffers, index nesting, block and loop stacks) and the
// widths of the compiled format's fields. The compiler checks each limit where it
// emits the construct and names it, with the amount, in its error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::compiler {

struct Limit {
  std::string_view what;  // what is counted, e.g. "nested blocks"
  int64_t most;           // the largest amount the player accepts
};

namespace limits {
inline constexpr Limit kLabelNameBytes{"bytes in a label name", 255};
inline constexpr Limit kCallValues{"values of one kind in a call or return", 16};
inline constexpr Limit kTextLiteralBytes{"bytes in a text literal", 4095};
inline constexpr Limit kNestedBlocks{"nested blocks", 127};
inline constexpr Limit kNestedLoops{"nested loops", 63};
inline constexpr Limit kDimensions{"array dimensions", 8};
inline constexpr Limit kElements{"elements in one array", 4000000};
// The expression evaluator's tables.
inline constexpr Limit kStackSlots{"evaluation stack slots in one expression", 1024};
inline constexpr Limit kTextBuffers{"text buffers in one expression", 1023};
inline constexpr Limit kIndexNesting{"nested array indices", 128};
inline constexpr Limit kIndexOpenHeight{"stack slots below an array index", 255};
inline constexpr Limit kIndices{"indices in one array access", 8};
}  // namespace limits

// The error text for an amount beyond a limit: "<amount> <what> (at most <most>)".
inline std::string beyond(const Limit& limit, int64_t amount) {
  return std::to_string(amount) + " " + std::string(limit.what) + " (at most " +
         std::to_string(limit.most) + ")";
}

}  // namespace vx::compiler
