/*
 * Evaluates integer text by recursive descent: expression handles + and -, term handles * / and %,
 * and factor takes a number or a parenthesised expression, reading one token at a time through
 * advance. A token that fits no rule makes factor return 0 and ends the loops, so "2+3*4" gives 14
 * and "1 x" gives 1.
 */
#include "script/IntegerExpressionText.h"

namespace vx::script {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) { advance(); }

  int64_t expression(int depth) {
    int64_t value;
    // A leading sign is read as 0 - term, so "-5" is 0 - 5 = -5, and a text that is only "-" gives
    // 0.
    if (kind_ == Kind::Char && (char_ == '+' || char_ == '-')) {
      bool negate = char_ == '-';
      advance();
      if (kind_ == Kind::End) return 0;
      value = term(depth);
      if (negate) value = wrap(0, value, '-');
    } else {
      value = term(depth);
    }
    while (kind_ == Kind::Char && (char_ == '+' || char_ == '-')) {
      char op = char_;
      advance();
      if (kind_ == Kind::End) break;  // a trailing operator has no effect
      value = wrap(value, term(depth), op);
    }
    return value;
  }

 private:
  enum class Kind { End, Number, Char };

  // Works in unsigned arithmetic so overflow wraps instead of being undefined: INT64_MAX + 1
  // becomes INT64_MIN.
  static int64_t wrap(int64_t a, int64_t b, char op) {
    auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    switch (op) {
      case '+':
        return static_cast<int64_t>(ua + ub);
      case '-':
        return static_cast<int64_t>(ua - ub);
      case '*':
        return static_cast<int64_t>(ua * ub);
      case '/':
        // Division by zero keeps the left value ("7/0" is 7); a divisor of -1 negates by wrapping,
        // which avoids the overflow of INT64_MIN / -1, and the % case gives 0 for it.
        return b == 0 ? a : b == -1 ? static_cast<int64_t>(0 - ua) : a / b;
      default:
        return b == 0 ? a : b == -1 ? 0 : a % b;
    }
  }

  int64_t term(int depth) {
    int64_t value = factor(depth);
    while (kind_ == Kind::Char && (char_ == '*' || char_ == '/' || char_ == '%')) {
      char op = char_;
      advance();
      if (kind_ == Kind::End) break;
      value = wrap(value, factor(depth), op);
    }
    return value;
  }

  int64_t factor(int depth) {
    if (kind_ == Kind::Number) {
      int64_t v = number_;
      advance();
      return v;
    }
    // Deep nesting is cut off rather than allowed to exhaust the stack.
    if (kind_ == Kind::Char && char_ == '(' && depth < 256) {
      advance();
      int64_t v = expression(depth + 1);
      if (kind_ == Kind::Char && char_ == ')') advance();
      return v;
    }
    return 0;
  }

  void advance() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    // A newline or NUL ends the text like its real end, so only the first line is evaluated.
    if (at_ >= text_.size() || text_[at_] == '\n' || text_[at_] == 0) {
      kind_ = Kind::End;
      return;
    }
    char c = text_[at_];
    if (c >= '0' && c <= '9') {
      uint64_t v = 0;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
        v = v * 10 + static_cast<uint64_t>(text_[at_++] - '0');
      number_ = static_cast<int64_t>(v);
      kind_ = Kind::Number;
      return;
    }
    char_ = c;
    kind_ = Kind::Char;
    ++at_;
  }

  std::string_view text_;
  size_t at_ = 0;
  Kind kind_ = Kind::End;
  int64_t number_ = 0;
  char char_ = 0;
};

}  // namespace

int64_t evaluateIntegerText(std::string_view text) {
  Parser p(text);
  return p.expression(0);
}

}  // namespace vx::script
