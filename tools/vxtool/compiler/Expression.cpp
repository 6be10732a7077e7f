#include "vxtool/compiler/Expression.h"

#include <array>
#include <cstring>

#include "base/ShiftJis.h"
#include "script/ExpressionOpcodes.h"
#include "vxtool/compiler/Limits.h"

namespace vx::compiler {

namespace {

using script::Op;
using script::OpcodeForm;

constexpr char opChar(Op op) {
  return static_cast<char>(script::code(op));
}

void element(std::vector<uint8_t>& out, Op op, const void* operand, size_t size) {
  out.push_back(script::code(op));
  out.push_back(uint8_t(size));
  out.push_back(uint8_t(size >> 8));
  const auto* p = static_cast<const uint8_t*>(operand);
  out.insert(out.end(), p, p + size);
}

template <class T>
void littleEndian(std::vector<uint8_t>& out, Op op, T value) {
  uint8_t bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
  element(out, op, bytes, sizeof(T));
}

// The binary operator a symbol token stands for at one precedence level, or nullptr.
const script::OpcodeRow* binaryOperatorAt(const Token& t, int precedence) {
  if (t.kind != TokenKind::Symbol) return nullptr;
  const script::OpcodeRow* found = script::findInfixOperator(t.text);
  return found && found->precedence == precedence ? found : nullptr;
}

bool isNumber(ValueType t) {
  return t != ValueType::String;
}

// str(...) and num(...): the conversion opcode a function name stands for, or nullptr.
const script::OpcodeRow* conversionNamed(std::string_view name) {
  for (const auto& row : script::kOpcodes)
    if (row.form == OpcodeForm::Function && row.symbol == name) return &row;
  return nullptr;
}

}  // namespace

Expr::~Expr() {
  ExprPtr next = std::move(left);
  while (next) {
    // Detach the left child before `next` goes, so that going destroys no chain.
    ExprPtr after = std::move(next->left);
    next = std::move(after);
  }
}

bool ExpressionParser::tooDeep(const Token& at) {
  if (depth_ <= limits::kNesting.most) return false;
  fail(at, beyond(limits::kNesting, depth_));
  return true;
}

ExprPtr ExpressionParser::fail(const Token& at, std::string message) {
  if (error_.empty()) {
    error_ = std::move(message);
    errorColumn_ = at.column;
  }
  return nullptr;
}

ExprPtr ExpressionParser::parse() {
  return binary(script::kLowestInfixPrecedence);
}

// Binary operators by precedence, loosest first, as the opcode table ranks them.
ExprPtr ExpressionParser::binary(int level) {
  if (level > script::kHighestInfixPrecedence) return unary();
  ExprPtr left = binary(level + 1);
  if (!left) return nullptr;
  for (;;) {
    const Token& t = peek();
    const script::OpcodeRow* found = binaryOperatorAt(t, level);
    if (!found) return left;
    const std::string symbol(found->symbol);
    take();
    ExprPtr right = binary(level + 1);
    if (!right) return nullptr;
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->op = opChar(found->op);
    e->column = t.column;
    bool bothNumbers = isNumber(left->type) && isNumber(right->type);
    bool bothStrings = !isNumber(left->type) && !isNumber(right->type);
    if (!bothNumbers && !bothStrings)
      return fail(t, "operator '" + symbol + "' mixes a text and a number");
    switch (found->op) {
      case Op::Add:
        e->type = bothStrings ? ValueType::String
                  : (left->type == ValueType::Real || right->type == ValueType::Real)
                      ? ValueType::Real
                      : ValueType::Integer;
        break;
      case Op::Equal:
      case Op::NotEqual:
        e->type = ValueType::Integer;
        break;
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Less:
      case Op::Greater:
      case Op::LessEqual:
      case Op::GreaterEqual:
        if (bothStrings) return fail(t, "operator '" + symbol + "' needs numbers");
        e->type = (left->type == ValueType::Real || right->type == ValueType::Real)
                      ? ValueType::Real
                      : ValueType::Integer;
        if (found->op != Op::Subtract && found->op != Op::Multiply && found->op != Op::Divide)
          e->type = ValueType::Integer;
        break;
      case Op::LogicalAnd:
      case Op::LogicalOr:
        if (bothStrings) return fail(t, "operator '" + symbol + "' needs numbers");
        e->type = ValueType::Integer;
        break;
      default:  // % A O ^ : integer only (real arithmetic would drop the right operand)
        if (left->type != ValueType::Integer || right->type != ValueType::Integer)
          return fail(t, "operator '" + symbol + "' needs integers");
        e->type = ValueType::Integer;
        break;
    }
    e->left = std::move(left);
    e->right = std::move(right);
    left = std::move(e);
  }
}

ExprPtr ExpressionParser::unary() {
  const Token& t = peek();
  if (t.isSymbol("-") || t.isSymbol("+") || t.isSymbol("!") || t.isSymbol("~")) {
    take();
    Level level(depth_);
    if (tooDeep(t)) return nullptr;
    ExprPtr child = unary();
    if (!child) return nullptr;
    if (!isNumber(child->type)) return fail(t, "'" + t.text + "' needs a number");
    if (t.text == "+") return child;
    if (t.text == "-") {
      // Fold negated literals so that -5 is one push.
      if (child->kind == Expr::Kind::Integer) {
        child->integer = int64_t(0 - uint64_t(child->integer));
        child->column = t.column;
        return child;
      }
      if (child->kind == Expr::Kind::Real) {
        child->real = -child->real;
        child->column = t.column;
        return child;
      }
    }
    if (t.text == "~" && child->type != ValueType::Integer) return fail(t, "'~' needs an integer");
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Unary;
    e->op = t.text == "-" ? opChar(Op::Negate) : t.text == "!" ? kLogicalNot : kBitwiseNot;
    e->type = t.text == "-" ? child->type : ValueType::Integer;
    e->column = t.column;
    e->left = std::move(child);
    return e;
  }
  return primary();
}

ExprPtr ExpressionParser::primary() {
  const Token& t = take();
  auto e = std::make_unique<Expr>();
  e->column = t.column;
  switch (t.kind) {
    case TokenKind::Integer:
      e->kind = Expr::Kind::Integer;
      e->integer = t.integer;
      return e;
    case TokenKind::Real:
      e->kind = Expr::Kind::Real;
      e->type = ValueType::Real;
      e->real = t.real;
      return e;
    case TokenKind::String: {
      auto converted = sjis::fromUtf8(t.text);
      if (!converted) return fail(t, "text holds a character that Shift-JIS cannot represent");
      // The player evaluates texts in 4096-byte buffers.
      if (int64_t(converted->size()) > limits::kTextLiteralBytes.most)
        return fail(t, beyond(limits::kTextLiteralBytes, int64_t(converted->size())));
      // The player ends a literal at its delimiter byte even after a backslash, so the
      // delimiter must be a byte the text does not hold.
      if (!literalDelimiter(*converted)) return fail(t, "text holds every byte that could end it");
      e->kind = Expr::Kind::String;
      e->type = ValueType::String;
      e->text = std::move(*converted);
      return e;
    }
    case TokenKind::Symbol:
      if (t.text == "(") {
        Level level(depth_);
        if (tooDeep(t)) return nullptr;
        ExprPtr inner = parse();
        if (!inner) return nullptr;
        if (!peek().isSymbol(")")) return fail(peek(), "expected ')'");
        take();
        return inner;
      }
      if (t.text == "`" || t.text == "#") {
        const Token& name = take();
        if (name.kind != TokenKind::Identifier)
          return fail(name, "expected a variable name after '" + t.text + "'");
        return variable(uint8_t(t.text[0]), name);
      }
      return fail(t, "unexpected '" + t.text + "' in expression");
    case TokenKind::Identifier:
      if (const script::OpcodeRow* conversion = conversionNamed(t.text);
          conversion && peek().isSymbol("(")) {
        take();
        Level level(depth_);
        if (tooDeep(t)) return nullptr;
        ExprPtr inner = parse();
        if (!inner) return nullptr;
        if (!peek().isSymbol(")")) return fail(peek(), "expected ')'");
        take();
        bool toString = conversion->op == Op::ToText;
        if (toString != isNumber(inner->type))
          return fail(t, toString ? "str() needs a number" : "num() needs a text");
        e->kind = Expr::Kind::Unary;
        e->op = opChar(conversion->op);
        e->type = toString ? ValueType::String : ValueType::Integer;
        e->left = std::move(inner);
        return e;
      }
      return variable(0, t);
    case TokenKind::End:
      return fail(t, "expected an expression");
  }
  return fail(t, "expected an expression");
}

ExprPtr ExpressionParser::variable(uint8_t prefix, const Token& name) {
  const VariableRef* v = lookup_(name.text);
  if (!v) return fail(name, "unknown variable '" + name.text + "'");
  auto e = std::make_unique<Expr>();
  e->kind = Expr::Kind::Variable;
  e->column = name.column;
  e->variable = *v;
  e->prefix = prefix;
  e->type = prefix ? ValueType::Integer : v->type;
  if (peek().isSymbol("[")) {
    const Token& open = take();
    Level level(depth_);
    if (tooDeep(open)) return nullptr;
    if (peek().isSymbol("]")) {
      take();
      e->whole = true;
      return e;
    }
    e->indexed = true;
    for (;;) {
      ExprPtr index = parse();
      if (!index) return nullptr;
      if (!isNumber(index->type)) return fail(name, "an array index must be a number");
      e->indices.push_back(std::move(index));
      if (peek().isSymbol("]")) {
        take();
        if (!peek().isSymbol("[")) break;
        take();
        continue;
      }
      if (peek().isSymbol(",")) {
        take();
        continue;
      }
      return fail(peek(), "expected ']'");
    }
    size_t count = e->indices.size();
    // A reference's indices (the reference and one per dimension of its variable) and a
    // redimension's new sizes are checked against the evaluator's index table only.
    if (anyIndexCount_ || v->dereferencing) {
      if (int64_t(count) > limits::kIndices.most)
        return fail(name, beyond(limits::kIndices, int64_t(count)));
    } else if (int(count) != v->dimensions) {
      return fail(name, "'" + name.text + "' has " + std::to_string(v->dimensions) +
                            " dimension(s) but " + std::to_string(count) + " index(es) are given");
    }
  }
  return e;
}

ExprPtr ExpressionParser::parseTarget() {
  const Token& name = take();
  if (name.kind != TokenKind::Identifier) return fail(name, "expected a variable");
  return variable(0, name);
}

bool usesRealArithmetic(const Expr& e) {
  // Down the left side in a loop: chains of operators nest there as deep as they are long.
  for (const Expr* at = &e;; at = at->left.get()) {
    switch (at->kind) {
      case Expr::Kind::Real:
        return true;
      case Expr::Kind::Variable:
        return at->prefix == 0 && at->variable.type == ValueType::Real;
      case Expr::Kind::Unary:
        continue;
      case Expr::Kind::Binary:
        if (usesRealArithmetic(*at->right)) return true;
        continue;
      default:
        return false;
    }
  }
}

void emitInteger(int64_t v, std::vector<uint8_t>& out) {
  if (v >= INT8_MIN && v <= INT8_MAX)
    littleEndian(out, Op::Byte, int8_t(v));
  else if (v >= INT16_MIN && v <= INT16_MAX)
    littleEndian(out, Op::Word, int16_t(v));
  else if (v >= INT32_MIN && v <= INT32_MAX)
    littleEndian(out, Op::Int, int32_t(v));
  else
    littleEndian(out, Op::Long, v);
}

std::optional<uint8_t> literalDelimiter(std::string_view body) {
  std::array<bool, 256> used{};
  for (char c : body) used[uint8_t(c)] = true;
  // Readable choices first, then any byte the player can take for a delimiter: not a
  // lead byte (the player copies it with its trail byte unseen) and not the backslash.
  constexpr std::string_view kPreferred = "\"'`|~^#$%&*+-/:;<=>?@_!";
  for (char c : kPreferred)
    if (!used[uint8_t(c)]) return uint8_t(c);
  for (int b = 0; b < 256; ++b)
    if (!used[b] && b != '\\' && !sjis::isLeadByte(uint8_t(b))) return uint8_t(b);
  return std::nullopt;
}

void emitStringLiteral(std::string_view body, std::vector<uint8_t>& out) {
  // The parser refuses texts without a free delimiter, so one is always found here.
  const char delimiter = char(literalDelimiter(body).value_or('"'));
  std::string operand = delimiter + std::string(body) + delimiter;
  element(out, Op::String, operand.data(), operand.size());
}

namespace {

// Emits an expression while following the evaluator's stack, text pool and index
// levels as the player will, element by element.
class Emitter {
 public:
  explicit Emitter(std::vector<uint8_t>& out) : out_(out) {}
  const ExpressionNeeds& needs() const { return needs_; }

  void emit(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Integer:
        emitInteger(e.integer, out_);
        push(e);
        break;
      case Expr::Kind::Real: {
        uint64_t bits;
        std::memcpy(&bits, &e.real, sizeof bits);
        littleEndian(out_, Op::Float, bits);
        push(e);
        break;
      }
      case Expr::Kind::String:
        emitStringLiteral(e.text, out_);
        push(e, true);
        break;
      case Expr::Kind::Variable:
        variable(e);
        break;
      case Expr::Kind::Unary:
        emit(*e.left);
        if (e.op == kLogicalNot) {  // equal to zero
          operand(e, 0, Op::Equal);
        } else if (e.op == kBitwiseNot) {  // exclusive or with all ones
          operand(e, -1, Op::BitXor);
        } else {
          element(out_, Op(e.op), nullptr, 0);
          // A number turned into text takes a new text buffer in its place.
          if (e.op == opChar(Op::ToText)) makeText(e);
        }
        break;
      case Expr::Kind::Binary:
        binaryChain(e);
        break;
    }
  }

 private:
  // a + b + ... + z nests to the left as deep as the chain is long: the operations
  // of the left side are gathered in a loop, so only right operands recurse.
  void binaryChain(const Expr& e) {
    std::vector<const Expr*> chain;
    const Expr* first = &e;
    for (; first->kind == Expr::Kind::Binary; first = first->left.get()) chain.push_back(first);
    emit(*first);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      emit(*(*it)->right);
      element(out_, Op((*it)->op), nullptr, 0);
      --height_;
    }
  }
  void variable(const Expr& e) {
    uint8_t operand[3] = {e.prefix, uint8_t(e.variable.number), uint8_t(e.variable.number >> 8)};
    // A plain read of a text variable copies its text into a new buffer.
    const bool text = e.prefix == 0 && e.variable.type == ValueType::String;
    if (e.whole) {
      element(out_, Op::WholeVariable, operand, 3);
      push(e);
    } else if (e.indexed) {
      const int64_t openedAt = height_;
      note(openedAt, needs_.indexOpenHeight, needs_.openColumn, limits::kIndexOpenHeight, e);
      note(++level_, needs_.indexNesting, needs_.nestingColumn, limits::kIndexNesting, e);
      element(out_, Op::OpenIndex, operand, 3);
      push(e);  // the placeholder that the element's value replaces
      for (const auto& index : e.indices) emit(*index);
      element(out_, Op::CloseIndex, nullptr, 0);
      --level_;
      height_ = openedAt;
      push(e, text);
    } else {
      element(out_, Op::Variable, operand, 3);
      push(e, text);
    }
  }
  // A constant pushed and combined with the top value by `op`.
  void operand(const Expr& e, int64_t value, Op op) {
    emitInteger(value, out_);
    push(e);
    element(out_, op, nullptr, 0);
    --height_;
  }
  void push(const Expr& e, bool text = false) {
    note(++height_, needs_.stackSlots, needs_.stackColumn, limits::kStackSlots, e);
    if (text) makeText(e);
  }
  void makeText(const Expr& e) {
    note(needs_.textBuffers + 1, needs_.textBuffers, needs_.textColumn, limits::kTextBuffers, e);
  }
  // Raises a high-water mark, and remembers where it first went beyond the limit.
  static void note(int64_t amount, int64_t& most, int& column, const Limit& limit, const Expr& at) {
    if (amount > most) most = amount;
    if (amount > limit.most && column == 0) column = at.column;
  }

  std::vector<uint8_t>& out_;
  ExpressionNeeds needs_;
  int64_t height_ = 0;
  int64_t level_ = 0;
};

}  // namespace

ExpressionNeeds emitExpression(const Expr& e, std::vector<uint8_t>& out) {
  Emitter emitter(out);
  emitter.emit(e);
  return emitter.needs();
}

std::optional<LimitBreach> evaluatorLimitBreach(const ExpressionNeeds& n) {
  const struct {
    const Limit& limit;
    int64_t amount;
    int column;
  } checks[] = {
      {limits::kStackSlots, n.stackSlots, n.stackColumn},
      {limits::kTextBuffers, n.textBuffers, n.textColumn},
      {limits::kIndexNesting, n.indexNesting, n.nestingColumn},
      {limits::kIndexOpenHeight, n.indexOpenHeight, n.openColumn},
  };
  for (const auto& c : checks)
    if (c.amount > c.limit.most) return LimitBreach{c.column, beyond(c.limit, c.amount)};
  return std::nullopt;
}

ExprPtr toText(ExprPtr e) {
  auto wrap = std::make_unique<Expr>();
  wrap->kind = Expr::Kind::Unary;
  wrap->op = opChar(Op::ToText);
  wrap->type = ValueType::String;
  wrap->column = e->column;
  wrap->left = std::move(e);
  return wrap;
}

}  // namespace vx::compiler
