// The evaluator on hand-built bytecode: every operator in both arithmetics, the
// conversions, array indices, and expressions that exceed the fixed limits (which
// must be refused with a message, never written past the tables).
#include <gtest/gtest.h>

#include <cstring>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "script/ScriptMachine.h"

namespace vx::script {
namespace {

// Bytecode elements: opcode, 16-bit operand length, operand.
struct Code {
  // The bytecode stream handed to the evaluator, built element by element by the helpers below,
  // each returning *this for chaining.
  std::vector<uint8_t> bytes;
  // The operand length goes little-endian in two bytes, so an 8-byte operand gets the header op,
  // 8, 0.
  Code& el(char op, std::vector<uint8_t> operand = {}) {
    bytes.push_back(static_cast<uint8_t>(op));
    bytes.push_back(static_cast<uint8_t>(operand.size()));
    bytes.push_back(static_cast<uint8_t>(operand.size() >> 8));
    bytes.insert(bytes.end(), operand.begin(), operand.end());
    return *this;
  }
  Code& i(int64_t v) {
    std::vector<uint8_t> o(8);
    std::memcpy(o.data(), &v, 8);
    return el('L', o);
  }
  Code& f(double v) {
    std::vector<uint8_t> o(8);
    std::memcpy(o.data(), &v, 8);
    return el('F', o);
  }
  // The text is wrapped in double quotes as its delimiters, and its contents are not escaped.
  Code& s(std::string_view t) {
    std::vector<uint8_t> o{'"'};
    o.insert(o.end(), t.begin(), t.end());
    o.push_back('"');
    return el('M', o);
  }
  // The operand is the prefix byte, then the variable number little-endian: var('V', 1000) writes
  // 0x00, 0xE8, 0x03.
  Code& var(char op, int n, uint8_t prefix = 0) {
    return el(op, {prefix, uint8_t(n), uint8_t(n >> 8)});
  }
  Code& op(char c) { return el(c); }
};

class EvaluatorTest : public ::testing::Test {
 protected:
  // Variable 1000 is a 3 x 4 integer array whose flat element k holds 100 + k, so any value read
  // names its element. Variable 1001 holds two strings, with "two" at [1]. The report hook keeps
  // only the message number, for failedWith.
  EvaluatorTest() : platform_(platform::createHeadlessPlatform(quiet())), engine_(*platform_) {
    auto& vars = m().variables;
    vars.create(1100);
    declare(1000, kKindInteger, {3, 4});
    declare(1001, kKindString, {2});
    declare(1002, kKindReal, {1});
    for (int k = 0; k < 12; ++k) vars.find(1000)->integers[k] = 100 + k;
    engine_.messages.onReport = [this](int number, std::string_view) { lastNumber_ = number; };
    vars.find(1001)->strings[1] = "two";
  }
  static platform::HeadlessOptions quiet() {
    platform::HeadlessOptions o;
    o.boxLog = [](std::string_view) {};
    return o;
  }
  void declare(int n, uint8_t kind, std::vector<int32_t> dims) {
    Variable& v = *m().variables.find(n);
    v.dimensionCount = static_cast<int8_t>(dims.size());
    for (size_t d = 0; d < dims.size(); ++d) v.dimensions[d] = dims[d];
    VariableTable::allocate(v, kind, {});
  }
  ScriptMachine& m() { return engine_.script; }
  int64_t integer(const Code& c) { return m().evaluator.evalInteger(c.bytes); }
  double real(const Code& c) { return m().evaluator.evalReal(c.bytes); }
  // realMode picks evalRealString, which prints an integer 5 as "5.000000"; both calls return the
  // byte count written into out.
  std::string text(const Code& c, bool realMode = false) {
    char out[Evaluator::kBufferBytes];
    size_t n = realMode ? m().evaluator.evalRealString(c.bytes, out)
                        : m().evaluator.evalString(c.bytes, out);
    return std::string(out, n);
  }
  // The failure flag and the reported number must both match, and the number is then cleared so a
  // stale report cannot satisfy a later check.
  bool failedWith(int number) {
    bool ok = m().evaluator.failed() && lastNumber_ == number;
    lastNumber_ = 0;
    return ok;
  }
  void clearAbort() { engine_.process.abortFlag = 0; }

  std::unique_ptr<platform::Platform> platform_;
  Engine engine_;
  int lastNumber_ = 0;
};

TEST_F(EvaluatorTest, IntegerOperators) {
  struct Case {
    char op;
    int64_t a, b, expected;
  };
  const Case cases[] = {
      {'+', 7, 5, 12},
      {'-', 7, 5, 2},
      {'*', 7, 5, 35},
      {'/', 7, 2, 3},
      {'/', 7, 0, 0},
      {'%', 7, 3, 1},
      {'%', 7, 0, 0},
      {'=', 7, 7, 1},
      {'!', 7, 7, 0},
      {'>', 7, 5, 1},
      {'<', 7, 5, 0},
      {'Z', 5, 5, 1},
      {'S', 6, 5, 0},
      {'&', 0, 5, 0},
      {'|', 0, 5, 1},
      {'A', 6, 3, 2},
      {'O', 6, 3, 7},
      {'^', 6, 3, 5},
      {'/', INT64_MIN, -1, INT64_MIN},
      {'+', INT64_MAX, 1, INT64_MIN},
      {'%', INT64_MIN, -1, 0},
  };
  // Operands are pushed in order and the operator is applied postfix. No case may set the failure
  // flag, including the zero divisors and the INT64_MIN and INT64_MAX wrap cases.
  for (const auto& c : cases) {
    EXPECT_EQ(integer(Code().i(c.a).i(c.b).op(c.op)), c.expected)
        << c.a << ' ' << c.op << ' ' << c.b;
    EXPECT_FALSE(m().evaluator.failed());
  }
}

TEST_F(EvaluatorTest, RealOperators) {
  struct Case {
    char op;
    double a, b, expected;
  };
  const Case cases[] = {{'+', 1.5, 2.25, 3.75}, {'-', 1.5, 2.0, -0.5}, {'*', 1.5, 2.0, 3.0},
                        {'/', 7.5, 0.0, 0.0},   {'/', 7.5, 2.5, 3.0},  {'%', 7.5, 2.0, 7.5},
                        {'A', 6.0, 3.0, 6.0},   {'>', 2.5, 1.0, 1.0},  {'=', 2.5, 2.5, 1.0},
                        {'&', 1.0, 0.0, 0.0},   {'|', 1.0, 0.0, 1.0}};
  // In real arithmetic a zero divisor also gives 0, and the '%' and 'A' rows expect the left
  // operand back: 7.5 and 6.0.
  for (const auto& c : cases) EXPECT_EQ(real(Code().f(c.a).f(c.b).op(c.op)), c.expected) << c.op;
  EXPECT_EQ(real(Code().s("a").s("a").op('=')), 1.0);  // a text comparison in a real context
}

TEST_F(EvaluatorTest, LiteralsAndConversions) {
  // Reals truncate toward zero when an integer is wanted, so 2.9 gives 2 and -2.9 gives -2.
  EXPECT_EQ(integer(Code().f(2.9)), 2);
  EXPECT_EQ(integer(Code().f(-2.9)), -2);
  // The 'B', 'W' and 'I' literals are sign-extended from 1, 2 and 4 little-endian bytes: 0xFE is
  // -2, and a top byte of 0x80 gives the most negative value.
  EXPECT_EQ(integer(Code().el('B', {0xFE})), -2);
  EXPECT_EQ(integer(Code().el('W', {0x00, 0x80})), -32768);
  EXPECT_EQ(integer(Code().el('I', {0, 0, 0, 0x80})), INT32_MIN);
  EXPECT_EQ(integer(Code().i(5).op('R')), -5);
  EXPECT_EQ(text(Code().i(5).op('s')), "5");
  EXPECT_EQ(text(Code().i(5).op('s'), true), "5.000000");
  // 'i' parses text as a number: a 0x prefix reads hexadecimal, so 1F is 31, and "12.7" keeps its
  // fraction only in real context.
  EXPECT_EQ(integer(Code().s("0x1F").op('i')), 31);
  EXPECT_EQ(integer(Code().s("12.7").op('i')), 12);
  EXPECT_EQ(real(Code().s("12.7").op('i')), 12.7);
  EXPECT_EQ(integer(Code().s("-42").op('i')), -42);
  EXPECT_EQ(text(Code().s("a").s("b").op('+')), "ab");
  EXPECT_EQ(integer(Code().s("abc").s("abd").op('!')), 1);
  // Escapes: \\ \n \t, a dropped backslash, and an escaped delimiter still ends the text.
  EXPECT_EQ(text(Code().el('M', {'\'', 'a', '\\', '\\', '\\', 'n', '\\', 't', '\\', 'q', '\\', '\'',
                                 'z', '\''})),
            "a\\\n\tq");
}

TEST_F(EvaluatorTest, ConversionFailures) {
  integer(Code().s("12a").op('i'));
  EXPECT_TRUE(failedWith(108210));
  clearAbort();
  integer(Code().s("0x").op('i'));
  EXPECT_TRUE(m().evaluator.failed());  // silently
  // Adding an integer to text is reported as 160010, and an unknown opcode as 900030.
  integer(Code().s("a").i(1).op('+'));
  EXPECT_TRUE(failedWith(160010));
  clearAbort();
  integer(Code().el('?'));
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
}

TEST_F(EvaluatorTest, LongTextsAreNotConcatenated) {
  // 3000 + 1500 characters exceeds the limit, so the join is skipped and the left text comes back
  // whole; 3000 + 1095 = 4095 still joins.
  std::string a(3000, 'a'), b(1500, 'b');
  EXPECT_EQ(text(Code().s(a).s(b).op('+')), a);
  EXPECT_EQ(text(Code().s(a).s(std::string(1095, 'b')).op('+')).size(), 4095u);
}

TEST_F(EvaluatorTest, ArrayIndicesAndBounds) {
  // element [2][3] of a 3 x 4 array is element 11
  EXPECT_EQ(integer(Code().var('V', 1000).i(2).i(3).op(')')), 111);
  EXPECT_EQ(m().evaluator.lastReference().element, 11);
  EXPECT_EQ(text(Code().var('V', 1001).i(1).op(')')), "two");
  // The first index ranges from 0 to 2, so 3 fails, as does -1.
  integer(Code().var('V', 1000).i(3).i(0).op(')'));
  EXPECT_TRUE(failedWith(107010));
  clearAbort();
  integer(Code().var('V', 1000).i(-1).i(0).op(')'));
  EXPECT_TRUE(failedWith(107010));
  clearAbort();
  // Indices beyond 32 bits are out of range too; their low bits never pick an element.
  for (int64_t wide : {(int64_t{1} << 32) + 2, (int64_t{1} << 40), INT64_MIN + 1}) {
    integer(Code().var('V', 1000).i(wide).i(0).op(')'));
    EXPECT_TRUE(failedWith(107010)) << wide;
    clearAbort();
    integer(Code().var('V', 1000).i(0).i(wide).op(')'));
    EXPECT_TRUE(failedWith(107010)) << wide;
    clearAbort();
  }
  // A reference number and the dereferencing variables.
  int64_t ref = integer(Code().var('V', 1000, 0x60).i(1).i(1).op(')'));
  EXPECT_EQ(ref, (int64_t{1000} << 32) + 5);
  // Variable 50 follows a reference. Alone it reads element 5, giving 105. With element 0 and
  // indices 2, 1 it reads 2 * 4 + 1 = 9, giving 109. A third index on the two-dimensional array
  // fails with 107020.
  EXPECT_EQ(integer(Code().var('V', 50).i(ref).op(')')), 105);
  EXPECT_EQ(integer(Code().var('V', 50).i(int64_t{1000} << 32).i(2).i(1).op(')')), 109);
  integer(Code().var('V', 50).i(int64_t{1000} << 32).i(1).i(1).i(1).op(')'));
  EXPECT_TRUE(failedWith(107020));
  clearAbort();
  // Variable 1200 lies past the 1100 the fixture created.
  integer(Code().var('H', 1200));
  EXPECT_TRUE(failedWith(108010));
  clearAbort();
}

TEST_F(EvaluatorTest, LoadTimeModeFailsOnVariablesOnly) {
  m().evaluator.setLoadTimeMode(true);
  EXPECT_EQ(text(Code().s("label")), "label");
  EXPECT_FALSE(m().evaluator.failed());
  // Reading a variable fails in load-time mode, and the failure sets the load-time flag while the
  // abort flag stays 0.
  text(Code().s("a").var('H', 1001).op('+'));
  EXPECT_TRUE(m().evaluator.failed());
  EXPECT_TRUE(m().evaluator.loadTimeFlag());
  m().evaluator.setLoadTimeMode(false);
  EXPECT_EQ(engine_.process.abortFlag, 0);
}

TEST_F(EvaluatorTest, LimitsAreRefusedWithAMessage) {
  Code deep;
  // kStackSlots + 1 literals with no operator fill the stack one past its size.
  for (int k = 0; k < Evaluator::kStackSlots + 1; ++k) deep.i(1);
  integer(deep);
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
  Code texts;
  // One text literal beyond kPoolBuffers.
  for (int k = 0; k < Evaluator::kPoolBuffers + 1; ++k) texts.s("x");
  integer(texts);
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
  Code nine;
  nine.var('V', 1000);
  // Nine indices inside one variable reference are refused with 900030, not the 107020 that an
  // extra index on a two-dimensional array gets.
  for (int k = 0; k < 9; ++k) nine.i(0);
  integer(nine.op(')'));
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
  Code nested;
  // Each 'V' opens an index level that is never closed, so kMaxIndexLevels + 1 of them nest one
  // level too deep.
  for (int k = 0; k < Evaluator::kMaxIndexLevels + 1; ++k) nested.var('V', 1000);
  integer(nested);
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
  // A truncated element and an operator without operands.
  integer(Code{{'L', 8, 0, 1, 2}});
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
  integer(Code().op('+'));
  EXPECT_TRUE(failedWith(900030));
  clearAbort();
}

}  // namespace
}  // namespace vx::script
