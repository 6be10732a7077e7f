#include "script/TextNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/ShiftJis.h"

namespace vx::script {

int64_t truncateToInteger(double value) {
  // 2^63 is exactly representable; anything at or beyond it (or NaN) is out of range.
  if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

TextNumberKind parseTextNumber(std::string_view text, int64_t& integer, double& real) {
  integer = 0;
  real = 0.0;
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    uint64_t value = 0;
    size_t digits = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) break;
      value = value * 16 + static_cast<uint64_t>(d);
      ++digits;
    }
    if (digits == 0 || digits > 16) return TextNumberKind::BadHex;
    integer = static_cast<int64_t>(value);
    real = static_cast<double>(integer);
    return TextNumberKind::Integer;
  }
  size_t end = 0;
  bool hasPoint = false;
  for (; end < text.size(); ++end) {
    char c = text[end];
    if (sjis::isLeadByte(c)) break;
    if (c == '.') {
      hasPoint = true;
    } else if (!(c >= '0' && c <= '9') && c != '-') {
      return TextNumberKind::BadDecimal;
    }
  }
  std::string_view number = text.substr(0, end);
  if (hasPoint) {
    // strtod stops at the first character that does not fit; the text is followed by
    // a NUL or a double-byte character, neither of which strtod takes.
    real = std::strtod(number.data(), nullptr);
    integer = truncateToInteger(real);
    return TextNumberKind::Real;
  }
  // Signed decimal with wrap-around, reading an optional run of leading '-'.
  size_t i = 0;
  bool negative = false;
  if (i < number.size() && number[i] == '-') {
    negative = true;
    ++i;
  }
  uint64_t value = 0;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint64_t>(number[i] - '0');
  integer = static_cast<int64_t>(negative ? 0 - value : value);
  real = static_cast<double>(integer);
  return TextNumberKind::Integer;
}

}  // namespace vx::script
