// The integer arithmetic text of MATH selector 22: numbers, + - * / % and
// parentheses, evaluated in wrapping 64-bit arithmetic. It never fails: evaluation
// stops at the first token that does not fit and returns the value so far.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::script {

int64_t evaluateIntegerText(std::string_view text);

}  // namespace vx::script
