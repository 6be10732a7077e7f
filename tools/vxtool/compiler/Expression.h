// Expressions: parsed from tokens into a small tree (so that types can be checked
// and the evaluation kind chosen) and then emitted as the engine's postfix bytecode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vxtool/compiler/Lexer.h"

namespace vx::compiler {

enum class ValueType { Integer, Real, String };

// What the expression parser needs to know about a variable name.
struct VariableRef {
  uint16_t number = 0;
  ValueType type = ValueType::Integer;
  int dimensions = 1;
  bool dereferencing = false;  // first index is a reference number
};
using VariableLookup = std::function<const VariableRef*(const std::string& name)>;

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// Unary operators of the source without an opcode of their own.
inline constexpr char kLogicalNot = '!', kBitwiseNot = '~';

struct Expr {
  enum class Kind { Integer, Real, String, Variable, Unary, Binary };
  Kind kind = Kind::Integer;
  ValueType type = ValueType::Integer;
  int column = 1;
  int64_t integer = 0;
  double real = 0.0;
  std::string text;  // String: CP932 body with its escapes as written
  // Variable
  VariableRef variable;
  uint8_t prefix = 0;  // 0, '`' or '#'
  bool whole = false;  // name[] : the whole variable
  bool indexed = false;
  std::vector<ExprPtr> indices;
  // Unary / Binary: the opcode (script::Op) as a character, or for unary
  // expressions also kLogicalNot or kBitwiseNot, which the emitter spells out.
  char op = 0;
  ExprPtr left, right;
};

// Parses an expression from tokens[pos...]; stops at the first token that cannot
// continue it. On error returns null with `error` and `errorColumn` set.
class ExpressionParser {
 public:
  ExpressionParser(const std::vector<Token>& tokens, size_t& pos, VariableLookup lookup)
      : tokens_(tokens), pos_(pos), lookup_(std::move(lookup)) {}
  ExprPtr parse();
  // A variable target: name, name[i...] or name[] (no prefix, no operators).
  ExprPtr parseTarget();
  // Lets index lists of any length through (redimensioning declares new sizes).
  void allowAnyIndexCount() { anyIndexCount_ = true; }
  const std::string& error() const { return error_; }
  int errorColumn() const { return errorColumn_; }

 private:
  ExprPtr binary(int level);
  ExprPtr unary();
  ExprPtr primary();
  ExprPtr variable(uint8_t prefix, const Token& name);
  ExprPtr fail(const Token& at, std::string message);
  const Token& peek() const { return tokens_[pos_]; }
  const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

  const std::vector<Token>& tokens_;
  size_t& pos_;
  VariableLookup lookup_;
  std::string error_;
  int errorColumn_ = 0;
  bool anyIndexCount_ = false;
};

// True when any operand outside array indices is real: such expressions are
// evaluated with real arithmetic.
bool usesRealArithmetic(const Expr& e);

// Appends the postfix bytecode of e.
void emitExpression(const Expr& e, std::vector<uint8_t>& out);

// Helpers for single elements.
void emitInteger(int64_t value, std::vector<uint8_t>& out);
void emitStringLiteral(std::string_view cp932Body, std::vector<uint8_t>& out);

// Wraps a number expression into a conversion to text ('s').
ExprPtr toText(ExprPtr e);

}  // namespace vx::compiler
