/*
 * Runs the first pass over one script's text. It finds lines that start with global, local or
 * persist, parses each into a Declaration, turns it into a VariableSymbol with its stored
 * definition, and declares it in the shared SymbolTable. A malformed line adds an error to
 * Diagnostics and is skipped, so one run reports every bad declaration. Initial values are
 * restricted to literals: number literals are stored directly, and text made only of text literals
 * is emitted as evaluator code and checked against the evaluator's limits.
 */
#include "vxtool/compiler/Declarations.h"

#include "script/format/VariableFile.h"
#include "vxtool/compiler/Expression.h"
#include "vxtool/compiler/Limits.h"
#include "vxtool/compiler/ScriptCompiler.h"

namespace vx::compiler {

using script::format::VariableKind;
using script::format::VariableScope;

namespace {

// The parsed form of one declaration line. group is 1 when no "(n)" is written, dimensions ends up
// with at least one entry, and initial stays null without "=".
struct Declaration {
  VariableScope scope;
  uint8_t group = 1;
  VariableKind kind;
  std::string name;
  std::vector<int32_t> dimensions;
  ExprPtr initial;
};

// Parses "global|local|persist [(group)] int|real|string name[d]... [= value]".
// Returns false with an error (message and column) when malformed.
bool parseDeclaration(const std::vector<Token>& t, Declaration& d, std::string& error, int& column,
                      const VariableLookup& noVariables) {
  size_t i = 0;
  // Records the message and column and returns false, so "return fail(...)" ends the parse with
  // the error in place.
  auto fail = [&](const Token& at, std::string message) {
    error = std::move(message);
    column = at.column;
    return false;
  };
  const std::string& scope = t[i].text;
  // The caller has already checked t[0] with isDeclarationStart, so any word other than global or
  // local here is persist.
  d.scope = scope == "global"  ? VariableScope::Global
            : scope == "local" ? VariableScope::PerScript
                               : VariableScope::Persistent;
  ++i;
  if (t[i].isSymbol("(")) {
    // The group must be an integer literal from 1 to 4. "(0)" or "(x)" is reported at the token
    // after '('.
    if (t[i + 1].kind != TokenKind::Integer || t[i + 1].integer < 1 || t[i + 1].integer > 4)
      return fail(t[i + 1], "a variable group is 1, 2, 3 or 4");
    d.group = uint8_t(t[i + 1].integer);
    if (!t[i + 2].isSymbol(")")) return fail(t[i + 2], "expected ')'");
    i += 3;
  }
  const Token& kind = t[i++];
  if (kind.isWord("int"))
    d.kind = VariableKind::Integer;
  else if (kind.isWord("real"))
    d.kind = VariableKind::Real;
  else if (kind.isWord("string"))
    d.kind = VariableKind::String;
  else
    return fail(kind, "expected int, real or string");
  const Token& name = t[i++];
  if (name.kind != TokenKind::Identifier) return fail(name, "expected a variable name");
  d.name = name.text;
  // Running product of the array sizes; it lets the total element count be checked against
  // kElements.
  int64_t elements = 1;
  while (t[i].isSymbol("[")) {
    const Token& size = t[i + 1];
    if (size.kind != TokenKind::Integer || size.integer < 1)
      return fail(size, "an array size is a positive integer");
    if (!t[i + 2].isSymbol("]")) return fail(t[i + 2], "expected ']'");
    // Checked before appending, so the count never exceeds the most. The message reports the
    // attempted count, most + 1.
    if (int64_t(d.dimensions.size()) == limits::kDimensions.most)
      return fail(t[i], beyond(limits::kDimensions, limits::kDimensions.most + 1));
    // Sizes are checked one at a time, so the product cannot overflow before it is refused.
    if (size.integer > limits::kElements.most || elements * size.integer > limits::kElements.most)
      return fail(size, beyond(limits::kElements, size.integer > limits::kElements.most
                                                      ? size.integer
                                                      : elements * size.integer));
    // For example, [10][20] takes elements from 1 to 10, then to 200.
    elements *= size.integer;
    d.dimensions.push_back(int32_t(size.integer));
    i += 3;
  }
  // A scalar is stored as one dimension of size 1, so dimensions is never empty and a scalar's
  // ref.dimensions is 1.
  if (d.dimensions.empty()) d.dimensions.push_back(1);
  if (t[i].isSymbol("=")) {
    ++i;
    // The lookup finds nothing, so any variable name in an initial value fails as an unknown
    // variable.
    ExpressionParser parser(t, i, noVariables);
    d.initial = parser.parse();
    // fail copies the parser's message, then the comma expression replaces the column with the
    // parser's own. t[i] only marks where the expression started.
    if (!d.initial) return fail(t[i], parser.error()), column = parser.errorColumn(), false;
  }
  if (t[i].kind != TokenKind::End) return fail(t[i], "unexpected text after the declaration");
  return true;
}

// Whether a variable is read anywhere in e (down the left side in a loop, where chains
// of operators nest as deep as they are long).
bool hasVariables(const Expr& e) {
  // Walks down the left side in a loop and recurses only into right operands, so a long operator
  // chain does not deepen the call stack.
  for (const Expr* at = &e; at; at = at->left.get()) {
    if (at->kind == Expr::Kind::Variable) return true;
    if (at->right && hasVariables(*at->right)) return true;
  }
  return false;
}

}  // namespace

bool isDeclarationStart(const Token& t) {
  return t.isWord("global") || t.isWord("local") || t.isWord("persist");
}

void declareVariables(int number, const std::string& fileName, const std::string& text,
                      SymbolTable& symbols, Diagnostics& diagnostics) {
  auto lines = splitLines(text);
  VariableLookup noVariables = [](const std::string&) -> const VariableRef* { return nullptr; };
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    size_t first = line.find_first_not_of(" \t");
    // Blank lines, and lines whose first non-blank character is '>', are skipped before lexing.
    if (first == std::string::npos || line[first] == '>') continue;
    LexResult lexed = lexLine(line);
    // Lines that fail to lex, or that do not start with a declaration word, are skipped without a
    // diagnostic.
    if (!lexed.error.empty() || !isDeclarationStart(lexed.tokens[0])) continue;
    int lineNumber = int(n + 1);
    Declaration d;
    std::string message;
    int column = 1;
    if (!parseDeclaration(lexed.tokens, d, message, column, noVariables)) {
      diagnostics.error(fileName, {lineNumber, column}, message);
      continue;
    }
    VariableSymbol s;
    s.name = d.name;
    s.ref.type = d.kind == VariableKind::String ? ValueType::String
                 : d.kind == VariableKind::Real ? ValueType::Real
                                                : ValueType::Integer;
    s.ref.dimensions = int(d.dimensions.size());
    auto& def = s.definition;
    def.scope = d.scope;
    def.group = d.group;
    // Only local variables record their owning script; global and persistent ones use 0.
    def.ownerScript = d.scope == VariableScope::PerScript ? uint16_t(number) : 0;
    def.kind = d.kind;
    def.dimensions = d.dimensions;
    // The declaration is positioned at its scope word.
    SourcePosition at{lineNumber, lexed.tokens[0].column};
    if (d.initial) {
      const Expr& e = *d.initial;
      bool ok = true;
      // A text initial value must be text-typed and read no variable. It is compiled into
      // initialString, and an overrun of the stack, text buffers or index limits is reported at
      // the breach's column.
      if (d.kind == VariableKind::String) {
        if (e.type != ValueType::String || hasVariables(e))
          ok = false;
        else if (auto breach = evaluatorLimitBreach(emitExpression(e, def.initialString))) {
          diagnostics.error(fileName, {lineNumber, breach->column}, breach->message);
          continue;
        }
      } else if (e.kind == Expr::Kind::Integer) {
        def.initialInteger = e.integer;
        def.initialReal = double(e.integer);
      } else if (e.kind == Expr::Kind::Real && d.kind == VariableKind::Real) {
        def.initialReal = e.real;
      } else {
        ok = false;
      }
      if (!ok) {
        diagnostics.error(fileName, {lineNumber, e.column},
                          d.kind == VariableKind::String
                              ? "an initial text is made of text literals"
                              : "an initial value is a number literal of the variable's kind");
        continue;
      }
    } else if (d.kind == VariableKind::String) {
      // A text variable without an initial value still gets an empty literal, so initialString
      // always holds evaluator code.
      emitStringLiteral("", def.initialString);
    }
    // Locals are declared under their script number; globals and persistent variables under -1.
    symbols.declare(std::move(s), d.scope == VariableScope::PerScript ? number : -1, fileName, at,
                    diagnostics);
  }
}

}  // namespace vx::compiler
