// Each operator of the language compiles to its postfix opcode; literals take the
// narrowest push; variables use H, V ... ) and v with their prefixes.
#include "CompilerTestSupport.h"

namespace vx::compiler::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Declarations used by every case: a = 1000, b = 1001, r = 1002, s = 1003, m = 1004.
const char* kDeclarations =
    "global int a\nglobal int b\nglobal real r\nglobal string s\nglobal int m[3][4]\n";

// Returns the bytes of argument 1 of instruction 0, the assignment's value side; an empty script
// yields an empty vector, so the comparison fails instead of reading an instruction that is not
// there.
Bytes valueCode(const std::string& assignment) {
  auto c = compileOk(std::string(kDeclarations) + "*SYSTEM_START\n" + assignment + "\n");
  if (c.script.instructions.empty()) return {};
  return c.code(0, 1);  // LET's value argument
}

// Element helpers: opcode, u16 operand length, operand.
Bytes el(char op, const Bytes& operand = Bytes()) {
  // For example, el('W', {0x2C, 0x01}) gives 'W', 2, 0, 0x2C, 0x01, with the length written low
  // byte first.
  Bytes b;
  b.push_back(uint8_t(op));
  b.push_back(uint8_t(operand.size()));
  b.push_back(uint8_t(operand.size() >> 8));
  for (uint8_t x : operand) b.push_back(x);
  return b;
}
// H(1000) has the operand {0, 0xE8, 0x03}: the prefix byte, then 1000 = 0x03E8 low byte first.
Bytes H(uint16_t n, uint8_t prefix = 0) {
  return el('H', {prefix, uint8_t(n), uint8_t(n >> 8)});
}
Bytes B(int8_t v) {
  return el('B', {uint8_t(v)});
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts)
    for (uint8_t x : p) out.push_back(x);
  return out;
}

TEST(ExpressionBytecode, EachBinaryOperatorHasItsOpcode) {
  struct Case {
    const char* source;
    char opcode;
  };
  // '=' and '!' stand for == and !=, and 'Z' and 'S' for >= and <=. The bitwise & and | take 'A'
  // and 'O', since '&' and '|' are the logical forms.
  const Case cases[] = {{"+", '+'},  {"-", '-'}, {"*", '*'}, {"/", '/'},  {"%", '%'},  {"==", '='},
                        {"!=", '!'}, {">", '>'}, {"<", '<'}, {">=", 'Z'}, {"<=", 'S'}, {"&&", '&'},
                        {"||", '|'}, {"&", 'A'}, {"|", 'O'}, {"^", '^'}};
  for (const auto& c : cases) {
    // Operands push in source order, a (1000) then b (1001), and the operator follows with an
    // empty operand.
    Bytes expected = cat({H(1000), H(1001), el(c.opcode)});
    EXPECT_EQ(valueCode(std::string("b = a ") + c.source + " b"), expected) << c.source;
  }
}

TEST(ExpressionBytecode, PrecedenceAndParentheses) {
  EXPECT_EQ(valueCode("b = a + b * 2"), cat({H(1000), H(1001), B(2), el('*'), el('+')}));
  // Parentheses emit nothing; they only move '+' ahead of the push of 2.
  EXPECT_EQ(valueCode("b = (a + b) * 2"), cat({H(1000), H(1001), el('+'), B(2), el('*')}));
  EXPECT_EQ(valueCode("b = a - b - 1"), cat({H(1000), H(1001), el('-'), B(1), el('-')}));
  // Comparisons bind tighter than &&, and && binds tighter than ||.
  EXPECT_EQ(valueCode("b = a < 1 || b == 2 && a"),
            cat({H(1000), B(1), el('<'), H(1001), B(2), el('='), H(1000), el('&'), el('|')}));
}

TEST(ExpressionBytecode, LiteralsTakeTheNarrowestPush) {
  // The minus folds into the literal: -128 fits one signed byte, so no 'R' follows.
  EXPECT_EQ(valueCode("b = -128"), B(-128));
  // 300 = 0x012C needs two bytes, low byte first.
  EXPECT_EQ(valueCode("b = 300"), el('W', {0x2C, 0x01}));
  EXPECT_EQ(valueCode("b = 70000"), el('I', {0x70, 0x11, 0x01, 0x00}));
  EXPECT_EQ(valueCode("b = 0x100000000"), el('L', {0, 0, 0, 0, 1, 0, 0, 0}));
  // 2.5 as a double: 0x4004000000000000.
  EXPECT_EQ(valueCode("r = 2.5"), el('F', {0, 0, 0, 0, 0, 0, 0x04, 0x40}));
  // The operand keeps the quotes and the escape as written, so backslash and n stay two bytes.
  EXPECT_EQ(valueCode("s = \"a\\n\""), el('M', {'"', 'a', '\\', 'n', '"'}));
}

TEST(ExpressionBytecode, UnaryOperatorsAndConversions) {
  EXPECT_EQ(valueCode("b = -a"), cat({H(1000), el('R')}));
  // !a compiles as a == 0, and ~a below compiles as a ^ -1.
  EXPECT_EQ(valueCode("b = !a"), cat({H(1000), B(0), el('=')}));
  EXPECT_EQ(valueCode("b = ~a"), cat({H(1000), B(-1), el('^')}));
  EXPECT_EQ(valueCode("s = str(a)"), cat({H(1000), el('s')}));
  EXPECT_EQ(valueCode("b = num(s)"), cat({H(1003), el('i')}));
}

TEST(ExpressionBytecode, ArraysReferencesAndWholeVariables) {
  Bytes V = el('V', {0, 0xEC, 0x03});  // m = 1004
  // 'V' pushes the array (0x03EC = 1004), the indices follow in order, and one ')' closes both.
  EXPECT_EQ(valueCode("b = m[a][2]"), cat({V, H(1000), B(2), el(')')}));
  // The prefix byte holds the ASCII code of ` (0x60) or # (0x23).
  EXPECT_EQ(valueCode("b = `a"), H(1000, 0x60));
  EXPECT_EQ(valueCode("b = #a"), H(1000, 0x23));
  auto c = compileOk(std::string(kDeclarations) + "*SYSTEM_START\nm[] = 7\n");
  // A whole-array target is argument 0, using 'v' with the same operand as 'V'.
  EXPECT_EQ(c.code(0, 0), el('v', {0, 0xEC, 0x03}));
}

TEST(ExpressionBytecode, EvaluationKindFollowsTheOperands) {
  auto c = compileOk(std::string(kDeclarations) +
                     "*SYSTEM_START\nb = a + 1\nb = a * r\ns = \"x\"\ns = str(r)\nb = m[r][0]\n");
  EXPECT_EQ(c.args(0)[1].evalKind, 1);  // integer
  EXPECT_EQ(c.args(1)[1].evalKind, 2);  // real operand
  EXPECT_EQ(c.args(2)[1].evalKind, 3);  // text, integer arithmetic
  EXPECT_EQ(c.args(3)[1].evalKind, 4);  // text built with real arithmetic
  EXPECT_EQ(c.args(4)[1].evalKind, 1);  // indices are always integer
}

TEST(ExpressionBytecode, AssignmentOperatorsGoToTheTargetRecord) {
  auto c = compileOk(
      std::string(kDeclarations) +
      "*SYSTEM_START\na = 1\na += 1\na -= 1\na *= 1\na /= 1\na %= 1\na &= 1\na |= 1\na ^= 1\n"
      "LAYER name=\"bg\" x+=4 alpha=256\n");
  // The target argument's op numbers =, +=, and so on up to ^= as 0 to 8, in the order written
  // here.
  for (uint8_t k = 0; k < 9; ++k) EXPECT_EQ(c.args(k)[0].op, k);
  // In a command, op 1 marks x+=, and param holds each argument's parameter number.
  auto layer = c.args(9);
  ASSERT_EQ(layer.size(), 3u);
  EXPECT_EQ(layer[1].param, 4);  // x
  EXPECT_EQ(layer[1].op, 1);
  EXPECT_EQ(layer[2].param, 3);  // alpha
}

}  // namespace
}  // namespace vx::compiler::testing
