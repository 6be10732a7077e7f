// Expressions: parsed from tokens into a small tree (so that types can be checked
// and the evaluation kind chosen) and then emitted as the engine's postfix bytecode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
  Expr() = default;
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;
  // A chain of operators (a + b + ... + z) nests to the left as deep as it is long,
  // so the destructor takes the left side apart in a loop rather than by recursion.
  ~Expr();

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
// continue it. On error returns null with `error` and `errorColumn` set. Brackets,
// conversions, index lists and prefix operators each open a level of nesting; the
// parser descends once per level and refuses a level beyond limits::kNesting where it
// opens, so no line can exhaust the compiler's stack.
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
  // One level of nesting, held while the parser is inside it.
  class Level {
   public:
    explicit Level(int& depth) : depth_(++depth) {}
    ~Level() { --depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    int& depth_;
  };
  // True (with the error at `at`) when the level just opened is one too many.
  bool tooDeep(const Token& at);
  const Token& peek() const { return tokens_[pos_]; }
  const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

  const std::vector<Token>& tokens_;
  size_t& pos_;
  VariableLookup lookup_;
  std::string error_;
  int errorColumn_ = 0;
  bool anyIndexCount_ = false;
  int depth_ = 0;  // levels of nesting open at the current token
};

// True when any operand outside array indices is real: such expressions are
// evaluated with real arithmetic.
bool usesRealArithmetic(const Expr& e);

// What an expression takes of the evaluator's fixed tables, counted while it is
// emitted. Each column is where the amount first went beyond its limit (0: never).
struct ExpressionNeeds {
  int64_t stackSlots = 0;       // the greatest stack height
  int64_t textBuffers = 0;      // texts made; none is given back within an evaluation
  int64_t indexNesting = 0;     // the deepest nesting of array indices
  int64_t indexOpenHeight = 0;  // the greatest stack height at which an index opens
  int stackColumn = 0, textColumn = 0, nestingColumn = 0, openColumn = 0;
};

// Appends the postfix bytecode of e and tells what its evaluation needs.
ExpressionNeeds emitExpression(const Expr& e, std::vector<uint8_t>& out);

// The first evaluator limit that an expression goes beyond: the error text naming the
// limit and the amount, and the column where it is passed. Nullopt when it fits.
struct LimitBreach {
  int column = 0;
  std::string message;
};
std::optional<LimitBreach> evaluatorLimitBreach(const ExpressionNeeds& needs);

// Helpers for single elements.
void emitInteger(int64_t value, std::vector<uint8_t>& out);
void emitStringLiteral(std::string_view cp932Body, std::vector<uint8_t>& out);
// The delimiter byte of a text literal: one the text does not contain, so that an
// escaped quote stays text. None when the text holds every possible delimiter.
std::optional<uint8_t> literalDelimiter(std::string_view cp932Body);

// Wraps a number expression into a conversion to text ('s').
ExprPtr toText(ExprPtr e);

}  // namespace vx::compiler
