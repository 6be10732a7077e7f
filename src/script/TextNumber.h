// Reading a script text as a number, shared by the evaluator's conversion opcode and
// the kind conversion of ARRAY_STRING: "0x" and up to 16 hexadecimal digits, or a
// decimal text made only of digits, "." and "-" (a "." makes it a real).
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::script {

enum class TextNumberKind : uint8_t {
  Integer,
  Real,
  BadHex,      // "0x" with no digit or more than 16: fails silently
  BadDecimal,  // a character other than digits, "." and "-": message 108210
};

// `text` must be followed by a NUL in memory (the evaluator's buffers are).
TextNumberKind parseTextNumber(std::string_view text, int64_t& integer, double& real);

// Truncation toward zero that never invokes undefined behaviour: values outside the
// 64-bit range (and NaN) give the processor's "integer indefinite" value.
int64_t truncateToInteger(double value);

}  // namespace vx::script
