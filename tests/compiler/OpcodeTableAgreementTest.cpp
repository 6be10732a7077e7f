// The compiler, the disassembler and the player's evaluator all read the one opcode
// table. Every opcode goes the whole way: a statement compiles to it, the listing
// prints the statement's expression back, and the player computes the value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CompilerTestSupport.h"
#include "script/ExpressionOpcodes.h"
#include "support/ScriptHarness.h"
#include "vxtool/disasm/ExpressionPrinter.h"

namespace vx::compiler::testing {
namespace {

using script::Op;

// Globals in declaration order: a = var 0 (set to 6), out = 1, r = 2, t = 3, m = 4
// (m[1] set to 7). The statement under test is instruction 2.
constexpr const char* kPrologue =
    "global int a\nglobal int out\nglobal real r\nglobal string t\nglobal int m[3]\n"
    "*SYSTEM_START\na = 6\nm[1] = 7\n";
constexpr size_t kStatement = 2;

std::string nameOf(uint16_t number) {
  static const char* const kNames[] = {"a", "out", "r", "t", "m"};
  return number >= 1000 && number < 1005 ? kNames[number - 1000]
                                         : disasm::defaultVariableName(number);
}

// Opcodes of every element of an expression (opcode, 16-bit operand length, operand).
std::set<uint8_t> opcodesIn(const std::vector<uint8_t>& code) {
  std::set<uint8_t> seen;
  for (size_t at = 0; at + 3 <= code.size(); at += 3 + size_t(code[at + 1] | code[at + 2] << 8))
    seen.insert(code[at]);
  return seen;
}

enum class Result { Out, Real, Text, WholeM };

struct Case {
  Op op;
  const char* statement;
  int argument;       // which argument of the LET holds the opcode (0 target, 1 value)
  const char* shown;  // the disassembler's text of that argument
  Result result;
  int64_t integer = 0;
  double real = 0.0;
  const char* text = "";
};

const Case kCases[] = {
    {Op::Byte, "out = 5", 1, "5", Result::Out, 5},
    {Op::Word, "out = 300", 1, "300", Result::Out, 300},
    {Op::Int, "out = 70000", 1, "70000", Result::Out, 70000},
    {Op::Long, "out = 0x100000000", 1, "4294967296", Result::Out, 4294967296},
    {Op::Float, "r = 2.5", 1, "2.5", Result::Real, 0, 2.5},
    {Op::String, "t = \"ab\"", 1, "\"ab\"", Result::Text, 0, 0.0, "ab"},
    {Op::Variable, "out = a", 1, "a", Result::Out, 6},
    {Op::OpenIndex, "out = m[1]", 1, "m[1]", Result::Out, 7},  // with its CloseIndex
    {Op::WholeVariable, "m[] = 4", 0, "m[]", Result::WholeM, 4},
    {Op::Negate, "out = -a", 1, "-a", Result::Out, -6},
    {Op::ToText, "t = str(a)", 1, "str(a)", Result::Text, 0, 0.0, "6"},
    {Op::ToNumber, "out = num(\"12\")", 1, "num(\"12\")", Result::Out, 12},
    {Op::Add, "out = a + 2", 1, "a + 2", Result::Out, 8},
    {Op::Subtract, "out = a - 2", 1, "a - 2", Result::Out, 4},
    {Op::Multiply, "out = a * 2", 1, "a * 2", Result::Out, 12},
    {Op::Divide, "out = a / 4", 1, "a / 4", Result::Out, 1},
    {Op::Remainder, "out = a % 4", 1, "a % 4", Result::Out, 2},
    {Op::Equal, "out = a == 6", 1, "a == 6", Result::Out, 1},
    {Op::NotEqual, "out = a != 6", 1, "a != 6", Result::Out, 0},
    {Op::Greater, "out = a > 5", 1, "a > 5", Result::Out, 1},
    {Op::Less, "out = a < 5", 1, "a < 5", Result::Out, 0},
    {Op::GreaterEqual, "out = a >= 6", 1, "a >= 6", Result::Out, 1},
    {Op::LessEqual, "out = a <= 5", 1, "a <= 5", Result::Out, 0},
    {Op::LogicalAnd, "out = a && 0", 1, "a && 0", Result::Out, 0},
    {Op::LogicalOr, "out = a || 0", 1, "a || 0", Result::Out, 1},
    {Op::BitAnd, "out = a & 3", 1, "a & 3", Result::Out, 2},
    {Op::BitOr, "out = a | 1", 1, "a | 1", Result::Out, 7},
    {Op::BitXor, "out = a ^ 3", 1, "a ^ 3", Result::Out, 5},
};

TEST(OpcodeTable, EveryOpcodeCompilesPrintsBackAndEvaluates) {
  std::set<uint8_t> covered;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.statement);
    // The system task waits at the end: running past its last line would end the run.
    const std::string source = std::string(kPrologue) + c.statement + "\nWAIT 1\n";

    auto compiled = compileOk(source);
    ASSERT_GT(compiled.script.instructions.size(), kStatement);
    const std::vector<uint8_t> code = compiled.code(kStatement, size_t(c.argument));
    const std::set<uint8_t> ops = opcodesIn(code);
    EXPECT_TRUE(ops.count(script::code(c.op))) << "the statement does not use its opcode";
    covered.insert(ops.begin(), ops.end());

    std::string shown, error;
    EXPECT_TRUE(disasm::expressionToInfix(code, nameOf, shown, error)) << error;
    EXPECT_EQ(shown, c.shown);

    script::testing::ScriptHarness h;
    ASSERT_TRUE(h.load(source));
    h.frames(1);
    ASSERT_FALSE(h.aborted()) << h.lastMessage();
    switch (c.result) {
      case Result::Out:
        EXPECT_EQ(h.var(1), c.integer);
        break;
      case Result::Real:
        EXPECT_DOUBLE_EQ(h.real(2), c.real);
        break;
      case Result::Text:
        EXPECT_EQ(h.text(3), c.text);
        break;
      case Result::WholeM:
        for (int64_t e = 0; e < 3; ++e) EXPECT_EQ(h.var(4, e), c.integer) << e;
        break;
    }
  }
  // The separator is never emitted by the compiler; it is read below.
  for (const auto& row : script::kOpcodes) {
    if (row.op == Op::Nothing) continue;
    EXPECT_TRUE(covered.count(script::code(row.op))) << row.name << " not covered";
  }
}

// The separator element: skipped by the evaluator and by the listing.
TEST(OpcodeTable, TheSeparatorDoesNothingInEitherReader) {
  const std::vector<uint8_t> code = {
      script::code(Op::Byte),    1, 0, 5,  // push 5
      script::code(Op::Nothing), 0, 0,     // separator
  };
  std::string shown, error;
  EXPECT_TRUE(disasm::expressionToInfix(code, nameOf, shown, error)) << error;
  EXPECT_EQ(shown, "5");

  script::testing::ScriptHarness h;
  ASSERT_TRUE(h.load(std::string(kPrologue)));
  EXPECT_EQ(h.m().evaluator.evalInteger(code), 5);
  EXPECT_FALSE(h.m().evaluator.failed());
}

}  // namespace
}  // namespace vx::compiler::testing
