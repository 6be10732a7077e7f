// Assignments to variables, redim, and commands (whose named arguments take the same
// assignment operators as variables).
#include "script/CommandTable.h"
#include "vxtool/compiler/StatementCompiler.h"

namespace vx::compiler {

using script::CommandRow;
using script::ParamKind;
using script::ParamRow;
namespace slot = script::slot;

namespace {

// Pairs an operator's text with the code the emitted let carries. 0 is plain assignment, 1 to 4
// are arithmetic, and 5 to 8 are remainder and bitwise; the checks below rely on this order.
struct AssignOp {
  const char* text;
  uint8_t op;
};
constexpr AssignOp kAssignOps[] = {{"=", 0},  {"+=", 1}, {"-=", 2}, {"*=", 3}, {"/=", 4},
                                   {"%=", 5}, {"&=", 6}, {"|=", 7}, {"^=", 8}};

// Returns the row for a symbol token spelling one of the operators, or null for any other token.
const AssignOp* assignOp(const Token& t) {
  if (t.kind != TokenKind::Symbol) return nullptr;
  for (const auto& a : kAssignOps)
    if (t.text == a.text) return &a;
  return nullptr;
}

}  // namespace

// Compiles "target op value" into one let command, with argument 0 holding the target plus the
// operator code and argument 1 holding the value.
void StatementCompiler::assignment(const std::vector<Token>& t) {
  size_t i = 0;
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  ExprPtr target = parser.parseTarget();
  if (!target) {
    // When parsing fails on a leading identifier that names nothing, the message says so instead
    // of giving the parser's own error.
    if (t[0].kind == TokenKind::Identifier && !symbols_.lookup(number_, t[0].text))
      return error(t[0].column, "unknown command or variable '" + t[0].text + "'");
    return error(parser.errorColumn(), parser.error());
  }
  // parseTarget has left i on the token after the target.
  const AssignOp* op = assignOp(t[i]);
  if (!op) return error(t[i].column, "expected an assignment operator after the variable");
  int opColumn = t[i].column;
  ++i;
  ExprPtr value = expression(t, i);
  if (!value || !expectEnd(t, i)) return;
  // Text and number may not mix, whichever side is text.
  bool targetIsText = target->type == ValueType::String;
  bool valueIsText = value->type == ValueType::String;
  if (targetIsText != valueIsText)
    return error(opColumn, targetIsText ? "a text variable takes a text"
                                        : "a number variable takes a number");
  // Text allows only codes 0 and 1, that is '=' and '+='.
  if (targetIsText && op->op > 1) return error(opColumn, "a text takes only '=' and '+='");
  // A whole target accepts only plain '='.
  if (target->whole && op->op != 0) return error(opColumn, "a whole variable takes only '='");
  // Remainder and the bitwise operators work on integers (a real element takes them
  // through integers too, but a real value would be cut silently).
  if (op->op >= 5 && value->type == ValueType::Real)
    return error(opColumn, std::string("'") + op->text + "' needs an integer value");
  size_t at = emit(slot::kLet);
  addExpression(at, 0, *target, op->op);
  addExpression(at, 1, *value);
}

// Compiles "redim target(sizes...) = fill" into a dim command chosen by the variable's type; i
// starts at 1 to skip the keyword.
void StatementCompiler::redim(const std::vector<Token>& t) {
  size_t i = 1;
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  // The parser accepts any index count here, so the check below can report the dimension count
  // instead of a parser error.
  parser.allowAnyIndexCount();
  ExprPtr target = parser.parseTarget();
  if (!target) return error(parser.errorColumn(), parser.error());
  // Only indexed script variables, numbered from kFirstUserVariable up, can be resized.
  if (!target->indexed || target->variable.number < kFirstUserVariable)
    return error(t[1].column, "redim names a script variable and its new sizes");
  // Accesses are checked against the declared dimension count, so it stays fixed.
  if (int(target->indices.size()) != target->variable.dimensions)
    return error(t[1].column, "redim keeps the variable's " +
                                  std::to_string(target->variable.dimensions) + " dimension(s)");
  if (!t[i].isSymbol("=")) return error(t[i].column, "expected '=' and the fill value");
  ++i;
  ExprPtr value = expression(t, i);
  if (!value || !expectEnd(t, i)) return;
  // String variables, real variables and all others each have their own dim slot.
  uint8_t s = target->variable.type == ValueType::String ? slot::kDimString
              : target->variable.type == ValueType::Real ? slot::kDimReal
                                                         : slot::kDim;
  // Only text versus non-text is compared, so an integer fill for a real variable passes.
  if ((value->type == ValueType::String) != (s == slot::kDimString))
    return error(t[1].column, "the fill value's kind differs from the variable's");
  size_t at = emit(s);
  addExpression(at, 0, *target);
  addExpression(at, 1, *value);
}

// Compiles a command call. Positional arguments take the declared parameters in order, then "name
// op value" pairs name theirs. Each value lands in the emitted command at its parameter number.
void StatementCompiler::command(const std::vector<Token>& t, int slotNumber) {
  const CommandRow& declared = script::commandRow(slotNumber);
  size_t at = emit(uint8_t(slotNumber));
  // Indexed by parameter number, so a parameter given positionally and again by name is caught as
  // a duplicate.
  std::vector<bool> given(script::kMaxParameterNumber + 1, false);
  size_t positional = 0;
  bool named = false;
  size_t i = 1;
  while (t[i].kind != TokenKind::End) {
    const ParamRow* param = nullptr;
    uint8_t op = 0;
    int column = t[i].column;
    // An identifier directly followed by an assignment operator starts a named argument; anything
    // else is read as a positional expression.
    const AssignOp* a = t[i].kind == TokenKind::Identifier ? assignOp(t[i + 1]) : nullptr;
    if (a) {
      param = declared.find(t[i].text);
      if (!param)
        return error(column, std::string(declared.name) + " has no parameter '" + t[i].text + "'");
      // Arguments allow only codes 0 to 4: '=' and the four arithmetic operators.
      if (a->op > 4)
        return error(t[i + 1].column, "an argument takes '=', '+=', '-=', '*=' or '/='");
      op = a->op;
      i += 2;
      named = true;
    } else {
      // Once a named argument appears, any later positional one is an error.
      if (named) return error(column, "positional arguments come before named ones");
      if (positional >= declared.params.size())
        return error(column, std::string(declared.name) + " takes no further argument here");
      param = &declared.params[positional++];
    }
    if (given[param->number])
      return error(column, "parameter '" + std::string(param->name) + "' is given twice");
    given[param->number] = true;
    // Any operator other than '=' needs a number parameter.
    if (op != 0 && param->kind != ParamKind::Number)
      return error(column, "only number parameters take an assignment operator");
    ExprPtr e = expression(t, i);
    if (!e) return;
    if (param->kind == ParamKind::Number && e->type == ValueType::String)
      return error(column, "parameter '" + std::string(param->name) + "' takes a number");
    // A text parameter given a number converts it to text.
    if (param->kind == ParamKind::Text && e->type != ValueType::String) e = toText(std::move(e));
    addExpression(at, param->number, *e, op);
    // A comma between arguments is skipped when present.
    if (t[i].isSymbol(",")) ++i;
  }
}

}  // namespace vx::compiler
