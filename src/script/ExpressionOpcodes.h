// The expression bytecode's opcodes, declared once. Every element of an expression is
// an opcode byte, a 16-bit little-endian operand length and the operand. The
// evaluator's dispatch, the compiler's emitter and the disassembler's printer are all
// generated from the rows below, so they cannot disagree about a code, its operand or
// an operator's precedence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace vx::script {

// How an element reads and how the disassembler writes it back as source.
enum class OpcodeForm : uint8_t {
  Integer,        // operand: a little-endian signed integer of operandBytes bytes
  Real,           // operand: an 8-byte IEEE double
  Text,           // operand: delimiter byte, body with escapes, closing delimiter
  Variable,       // operand: prefix byte (0, '`' or '#') and a 16-bit variable number
  OpenIndex,      // Variable operand; index expressions follow up to the CloseIndex
  WholeVariable,  // Variable operand: the variable as a whole (name[])
  CloseIndex,     // no operand: the indices since the OpenIndex select the element
  Prefix,         // unary operator written before its operand (symbol)
  Function,       // unary operator written as symbol(operand)
  Infix,          // binary operator written between its operands (symbol)
  Separator,      // does nothing
};

// X(code, Name, form, operand bytes, source symbol, precedence, meaning)
// Precedence: higher binds tighter; binary operators use 1 ... 9, the prefix minus
// 10. The operand bytes are the least an element must carry (texts: any length).
#define VX_EXPRESSION_OPCODES(X)                                                       \
  X('B', Byte, Integer, 1, "", 0, "push a signed 8-bit integer")                       \
  X('W', Word, Integer, 2, "", 0, "push a signed 16-bit integer")                      \
  X('I', Int, Integer, 4, "", 0, "push a signed 32-bit integer")                       \
  X('L', Long, Integer, 8, "", 0, "push a signed 64-bit integer")                      \
  X('F', Float, Real, 8, "", 0, "push a 64-bit real")                                  \
  X('M', String, Text, 0, "", 0, "push a text literal")                                \
  X('H', Variable, Variable, 3, "", 0, "push a variable's value (its first element)")  \
  X('V', OpenIndex, OpenIndex, 3, "", 0, "open the index list of an array element")    \
  X('v', WholeVariable, WholeVariable, 3, "", 0, "name a whole variable")              \
  X(')', CloseIndex, CloseIndex, 0, "", 0, "close an index list and push the element") \
  X('R', Negate, Prefix, 0, "-", 10, "negate the top value")                           \
  X('s', ToText, Function, 0, "str", 0, "convert the top number to text")              \
  X('i', ToNumber, Function, 0, "num", 0, "convert the top text to a number")          \
  X('+', Add, Infix, 0, "+", 8, "add numbers or join texts")                           \
  X('-', Subtract, Infix, 0, "-", 8, "subtract")                                       \
  X('*', Multiply, Infix, 0, "*", 9, "multiply")                                       \
  X('/', Divide, Infix, 0, "/", 9, "divide (by zero keeps the left operand)")          \
  X('%', Remainder, Infix, 0, "%", 9, "integer remainder")                             \
  X('=', Equal, Infix, 0, "==", 6, "1 when equal (numbers or texts)")                  \
  X('!', NotEqual, Infix, 0, "!=", 6, "1 when not equal (numbers or texts)")           \
  X('>', Greater, Infix, 0, ">", 7, "1 when the left is greater")                      \
  X('<', Less, Infix, 0, "<", 7, "1 when the left is less")                            \
  X('Z', GreaterEqual, Infix, 0, ">=", 7, "1 when the left is greater or equal")       \
  X('S', LessEqual, Infix, 0, "<=", 7, "1 when the left is less or equal")             \
  X('&', LogicalAnd, Infix, 0, "&&", 2, "1 when both are non-zero")                    \
  X('|', LogicalOr, Infix, 0, "||", 1, "1 when either is non-zero")                    \
  X('A', BitAnd, Infix, 0, "&", 5, "bitwise and of integers")                          \
  X('O', BitOr, Infix, 0, "|", 3, "bitwise or of integers")                            \
  X('^', BitXor, Infix, 0, "^", 4, "bitwise exclusive or of integers")                 \
  X(',', Nothing, Separator, 0, "", 0, "separator without effect")

enum class Op : uint8_t {
#define VX_OPCODE_ENUM(code, name, form, bytes, symbol, precedence, meaning) name = code,
  VX_EXPRESSION_OPCODES(VX_OPCODE_ENUM)
#undef VX_OPCODE_ENUM
};

constexpr uint8_t code(Op op) {
  return static_cast<uint8_t>(op);
}

struct OpcodeRow {
  Op op;
  std::string_view name;
  OpcodeForm form;
  uint8_t operandBytes;
  std::string_view symbol;
  uint8_t precedence;
  std::string_view meaning;
};

inline constexpr OpcodeRow kOpcodes[] = {
#define VX_OPCODE_ROW(code, name, form, bytes, symbol, precedence, meaning) \
  {Op::name, #name, OpcodeForm::form, bytes, symbol, precedence, meaning},
    VX_EXPRESSION_OPCODES(VX_OPCODE_ROW)
#undef VX_OPCODE_ROW
};

// The row of an opcode byte, or nullptr for a byte that is no opcode.
constexpr const OpcodeRow* findOpcode(uint8_t byte) {
  for (const auto& row : kOpcodes)
    if (code(row.op) == byte) return &row;
  return nullptr;
}

// The binary operator a source symbol stands for, or nullptr.
constexpr const OpcodeRow* findInfixOperator(std::string_view symbol) {
  for (const auto& row : kOpcodes)
    if (row.form == OpcodeForm::Infix && row.symbol == symbol) return &row;
  return nullptr;
}

inline constexpr int kLowestInfixPrecedence = 1;
inline constexpr int kHighestInfixPrecedence = 9;

constexpr bool opcodesWellFormed() {
  for (size_t i = 0; i < std::size(kOpcodes); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (kOpcodes[j].op == kOpcodes[i].op) return false;
    const bool infix = kOpcodes[i].form == OpcodeForm::Infix;
    if (infix && (kOpcodes[i].precedence < kLowestInfixPrecedence ||
                  kOpcodes[i].precedence > kHighestInfixPrecedence))
      return false;
  }
  return true;
}
static_assert(opcodesWellFormed(), "each code once; binary operators within the precedence levels");

}  // namespace vx::script
