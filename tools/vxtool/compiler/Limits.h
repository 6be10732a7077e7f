// Every limit a compiled script must keep, in one table: the player's fixed tables
// (evaluation stack, text buffers, index nesting, block and loop stacks), the widths
// of the compiled format's fields, and the compiler's own bound on how deeply one
// expression may nest. The compiler checks each limit where it emits the construct
// and names it, with the amount, in its error. Where the player declares a limit, the
// row takes the player's constant, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/CompiledScript.h"
#include "script/Evaluator.h"
#include "script/ScriptTask.h"
#include "script/Variables.h"

namespace vx::compiler {

struct Limit {
  std::string_view what;  // what is counted, e.g. "nested blocks"
  int64_t most;           // the largest amount the player accepts
};

namespace limits {
// A label record stores its name's length in one byte.
inline constexpr Limit kLabelNameBytes{"bytes in a label name", 255};
inline constexpr Limit kCallValues{"values of one kind in a call or return",
                                   script::kMaxCallValues};
inline constexpr Limit kTextLiteralBytes{"bytes in a text literal", int64_t(script::kMaxTextBytes)};
inline constexpr Limit kNestedBlocks{"nested blocks", script::kMaxBlocks};
inline constexpr Limit kNestedLoops{"nested loops", script::kMaxLoops};
inline constexpr Limit kDimensions{"array dimensions", script::kMaxDimensions};
inline constexpr Limit kElements{"elements in one array", script::kMaxElements};
// The expression evaluator's tables.
inline constexpr Limit kStackSlots{"evaluation stack slots in one expression",
                                   script::Evaluator::kStackSlots};
inline constexpr Limit kTextBuffers{"text buffers in one expression",
                                    script::Evaluator::kPoolBuffers};
inline constexpr Limit kIndexNesting{"nested array indices", script::Evaluator::kMaxIndexLevels};
// An index level keeps the stack height at which it opened in one byte.
inline constexpr Limit kIndexOpenHeight{"stack slots below an array index", 255};
inline constexpr Limit kIndices{"indices in one array access", script::Evaluator::kMaxIndices};
// The compiler's own: brackets, conversions, index lists and prefix operators open a
// level each, and the parser descends once per level, so a bound keeps a pathological
// line from exhausting the compiler's stack (with room for a sanitizer's larger frames).
// Each of the evaluator's tables can still be filled inside it, as a bracket can hold
// a waiting value for every precedence level.
inline constexpr Limit kNesting{"levels of nesting in one expression", 256};
}  // namespace limits

// The error text for an amount beyond a limit: "<amount> <what> (at most <most>)".
inline std::string beyond(const Limit& limit, int64_t amount) {
  return std::to_string(amount) + " " + std::string(limit.what) + " (at most " +
         std::to_string(limit.most) + ")";
}

}  // namespace vx::compiler
