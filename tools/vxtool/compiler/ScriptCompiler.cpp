#include "vxtool/compiler/ScriptCompiler.h"

#include <cstring>

#include "base/ShiftJis.h"
#include "script/CommandTable.h"
#include "vxtool/compiler/Limits.h"

namespace vx::compiler {

using script::CommandRow;
using script::ParamKind;
using script::ParamRow;
using script::format::ArgumentRecord;
using script::format::InstructionRecord;
using script::format::VariableKind;
using script::format::VariableScope;
namespace slot = script::slot;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

namespace {

bool isStructuralSlot(int s) {
  switch (s) {
    case slot::kElse:
    case slot::kGoto:
    case slot::kCall:
    case slot::kIf:
    case slot::kJumpBlockEnd:
    case slot::kBreak:
    case slot::kContinue:
    case slot::kEnd:
    case slot::kDim:
    case slot::kDimReal:
    case slot::kDimString:
    case slot::kLet:
    case slot::kLoop:
    case slot::kLoopBreak:
    case slot::kLoopContinue:
    case slot::kLoopEnd:
    case slot::kReturn:
    case slot::kTextEnd:
    case slot::kText:
      return true;
    default:
      return false;
  }
}

uint8_t evalKindFor(const Expr& e) {
  bool real = usesRealArithmetic(e);
  if (e.type == ValueType::String) return real ? 4 : 3;
  return real ? 2 : 1;
}

// ---- declarations (first pass) --------------------------------------------------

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
  auto fail = [&](const Token& at, std::string message) {
    error = std::move(message);
    column = at.column;
    return false;
  };
  const std::string& scope = t[i].text;
  d.scope = scope == "global"  ? VariableScope::Global
            : scope == "local" ? VariableScope::PerScript
                               : VariableScope::Persistent;
  ++i;
  if (t[i].isSymbol("(")) {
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
  int64_t elements = 1;
  while (t[i].isSymbol("[")) {
    const Token& size = t[i + 1];
    if (size.kind != TokenKind::Integer || size.integer < 1)
      return fail(size, "an array size is a positive integer");
    if (!t[i + 2].isSymbol("]")) return fail(t[i + 2], "expected ']'");
    if (int64_t(d.dimensions.size()) == limits::kDimensions.most)
      return fail(t[i], beyond(limits::kDimensions, limits::kDimensions.most + 1));
    // Sizes are checked one at a time, so the product cannot overflow before it is refused.
    if (size.integer > limits::kElements.most || elements * size.integer > limits::kElements.most)
      return fail(size, beyond(limits::kElements, size.integer > limits::kElements.most
                                                      ? size.integer
                                                      : elements * size.integer));
    elements *= size.integer;
    d.dimensions.push_back(int32_t(size.integer));
    i += 3;
  }
  if (d.dimensions.empty()) d.dimensions.push_back(1);
  if (t[i].isSymbol("=")) {
    ++i;
    ExpressionParser parser(t, i, noVariables);
    d.initial = parser.parse();
    if (!d.initial) return fail(t[i], parser.error()), column = parser.errorColumn(), false;
  }
  if (t[i].kind != TokenKind::End) return fail(t[i], "unexpected text after the declaration");
  return true;
}

bool isDeclarationStart(const Token& t) {
  return t.isWord("global") || t.isWord("local") || t.isWord("persist");
}

bool hasVariables(const Expr& e) {
  if (e.kind == Expr::Kind::Variable) return true;
  if (e.left && hasVariables(*e.left)) return true;
  if (e.right && hasVariables(*e.right)) return true;
  return false;
}

// ---- statements (second pass) ---------------------------------------------------

struct PendingArgument {
  uint8_t param = 0;
  uint8_t evalKind = 1;
  uint8_t op = 0;
  bool raw = false;       // length/offset hold a target or marker, not code
  ArgumentRecord record;  // for raw arguments
  std::vector<uint8_t> code;
};

struct PendingInstruction {
  uint8_t slot = 0;
  uint16_t valueCount = 0;
  int32_t line = 0;
  std::vector<PendingArgument> args;
};

struct Construct {
  enum Kind { If, While, Loop } kind;
  size_t header;
  size_t lastAlternative;  // IF or ELSE whose "next" target is still open
  bool sawElse = false;
  int blockDepthInside = 0;
  int loopDepthInside = 0;
  SourcePosition at;
};

class Compiler {
 public:
  Compiler(int number, const std::string& fileName, const SymbolTable& symbols,
           GameCounters& counters, Diagnostics& diagnostics)
      : number_(number),
        file_(fileName),
        symbols_(symbols),
        counters_(counters),
        diagnostics_(diagnostics) {}

  ScriptOutput run(const std::vector<std::string>& lines);

 private:
  void statement(const std::string& line);
  void textLine(const std::string& line, size_t offset);
  void messageEnd();
  void label(const std::vector<Token>& t);
  void command(const std::vector<Token>& t, int slotNumber);
  void assignment(const std::vector<Token>& t);
  void redim(const std::vector<Token>& t);
  // "if" and "while" both open an IF block; "end" tells them apart by the construct.
  void conditionalBlock(const std::vector<Token>& t, Construct::Kind kind);
  void elseStatement(const std::vector<Token>& t, bool withCondition);
  void endStatement(const std::vector<Token>& t);
  void loopStatement(const std::vector<Token>& t);
  void breakOrContinue(const std::vector<Token>& t, bool isBreak);
  void gotoStatement(const std::vector<Token>& t);
  void callStatement(const std::vector<Token>& t);
  void returnStatement(const std::vector<Token>& t);

  // Parses a full expression starting at t[i]; reports and returns null on error.
  ExprPtr expression(const std::vector<Token>& t, size_t& i);
  bool expectEnd(const std::vector<Token>& t, size_t i);
  void error(int column, std::string message) {
    diagnostics_.error(file_, {line_, column}, std::move(message));
  }

  size_t emit(uint8_t slotNumber, uint16_t valueCount = 0) {
    PendingInstruction ins;
    ins.slot = slotNumber;
    ins.valueCount = valueCount;
    ins.line = line_;
    code_.push_back(std::move(ins));
    return code_.size() - 1;
  }
  void addExpression(size_t at, uint8_t param, const Expr& e, uint8_t op = 0) {
    PendingArgument a;
    a.param = param;
    a.evalKind = evalKindFor(e);
    a.op = op;
    // The player does not check its fixed tables while it evaluates, so an expression
    // that would overrun one is refused here.
    if (auto breach = evaluatorLimitBreach(emitExpression(e, a.code)))
      error(breach->column, breach->message);
    code_[at].args.push_back(std::move(a));
  }
  void addInteger(size_t at, uint8_t param, int64_t value) {
    PendingArgument a;
    a.param = param;
    emitInteger(value, a.code);
    code_[at].args.push_back(std::move(a));
  }
  void addTarget(size_t at, uint8_t param, uint32_t target) {
    PendingArgument a;
    a.raw = true;
    a.record = {param, 0, 0, 0, target, 0};
    code_[at].args.push_back(std::move(a));
  }
  void setTarget(size_t at, uint8_t param, uint32_t target) {
    for (auto& a : code_[at].args)
      if (a.raw && a.record.param == param) a.record.length = target;
  }
  void addLabelName(size_t at, uint8_t param, const std::string& cp932Name) {
    PendingArgument a;
    a.param = param;
    a.evalKind = 3;
    emitStringLiteral(cp932Name, a.code);
    code_[at].args.push_back(std::move(a));
  }
  bool labelName(const Token& t, std::string& cp932);
  bool valueList(const std::vector<Token>& t, size_t& i, size_t at, int intBase, int realBase,
                 int stringBase, uint16_t& valueCount);

  int blockDepth() const {
    int n = 0;
    for (const auto& c : constructs_) n += c.kind != Construct::Loop;
    return n;
  }
  int loopDepth() const {
    int n = 0;
    for (const auto& c : constructs_) n += c.kind == Construct::Loop;
    return n;
  }

  int number_;
  std::string file_;
  const SymbolTable& symbols_;
  GameCounters& counters_;
  Diagnostics& diagnostics_;
  int line_ = 0;
  std::vector<PendingInstruction> code_;
  std::vector<Construct> constructs_;
  ScriptOutput out_;
  // The message being written: text lines after its first start with a line feed.
  bool inMessage_ = false;
  int messageLine_ = 0;
  // Returns made inside blocks, placed after the script's end behind hidden labels.
  struct DeferredReturn {
    std::string label;
    PendingInstruction instruction;
  };
  std::vector<DeferredReturn> deferred_;
};

ExprPtr Compiler::expression(const std::vector<Token>& t, size_t& i) {
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  ExprPtr e = parser.parse();
  if (!e) error(parser.errorColumn(), parser.error());
  return e;
}

bool Compiler::expectEnd(const std::vector<Token>& t, size_t i) {
  if (t[i].kind == TokenKind::End) return true;
  error(t[i].column, "unexpected '" + (t[i].text.empty() ? std::string("value") : t[i].text) +
                         "' at the end of the statement");
  return false;
}

ScriptOutput Compiler::run(const std::vector<std::string>& lines) {
  for (size_t n = 0; n < lines.size(); ++n) {
    line_ = int(n + 1);
    statement(lines[n]);
  }
  // What follows belongs to the script's last line that holds anything: a script that
  // runs off its end is reported there, not on a line past the end of the file.
  line_ = 1;
  for (size_t n = lines.size(); n > 0; --n)
    if (lines[n - 1].find_first_not_of(" \t") != std::string::npos) {
      line_ = int(n);
      break;
    }
  for (const auto& c : constructs_) {
    static const char* const kNames[] = {"if", "while", "loop"};
    diagnostics_.error(file_, c.at, std::string("'") + kNames[c.kind] + "' is not closed by 'end'");
  }
  if (inMessage_)
    diagnostics_.error(file_, {messageLine_, 1}, "message text is not ended with '@'");
  // Falling off the end of a script returns (or ends the task).
  emit(slot::kReturn);
  for (auto& d : deferred_) {
    script::format::LabelRecord r;
    r.name = d.label;
    r.instruction = int32_t(code_.size());
    r.script = uint16_t(number_);
    out_.labels.push_back(r);
    out_.labelPositions.push_back({d.instruction.line, 1});
    code_.push_back(std::move(d.instruction));
  }

  // Lay out the expression section in argument order.
  auto& f = out_.file;
  for (auto& ins : code_) {
    f.instructions.push_back({ins.slot, uint8_t(ins.args.size()), ins.valueCount});
    f.lines.push_back(ins.line);
    for (auto& a : ins.args) {
      if (a.raw) {
        f.arguments.push_back(a.record);
        continue;
      }
      ArgumentRecord r{
          a.param, 0, a.evalKind, a.op, uint32_t(a.code.size()), uint32_t(f.expressions.size())};
      f.expressions.insert(f.expressions.end(), a.code.begin(), a.code.end());
      f.arguments.push_back(r);
    }
  }
  return std::move(out_);
}

void Compiler::statement(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return;
  if (line[first] == '>') {
    textLine(line, first + 1);
    return;
  }
  LexResult lexed = lexLine(line);
  if (!lexed.error.empty()) {
    error(lexed.errorColumn, lexed.error);
    return;
  }
  const auto& t = lexed.tokens;
  const Token& head = t[0];
  if (head.kind == TokenKind::End) return;
  if (head.isSymbol("*")) return label(t);
  if (head.isSymbol("@")) {
    if (expectEnd(t, 1)) messageEnd();
    return;
  }
  if (head.kind != TokenKind::Identifier) {
    error(head.column, "a statement starts with a command, a keyword or a variable");
    return;
  }
  if (isDeclarationStart(head)) {
    if (!constructs_.empty()) error(head.column, "variables are declared outside blocks");
    return;  // declared in the first pass
  }
  const std::string& w = head.text;
  if (w == "if") return conditionalBlock(t, Construct::If);
  if (w == "elif") return elseStatement(t, true);
  if (w == "else") return elseStatement(t, false);
  if (w == "end") return endStatement(t);
  if (w == "while") return conditionalBlock(t, Construct::While);
  if (w == "loop") return loopStatement(t);
  if (w == "break") return breakOrContinue(t, true);
  if (w == "continue") return breakOrContinue(t, false);
  if (w == "goto") return gotoStatement(t);
  if (w == "call") return callStatement(t);
  if (w == "return") return returnStatement(t);
  if (w == "redim") return redim(t);
  if (auto s = script::findCommand(w)) {
    if (isStructuralSlot(*s)) {
      error(head.column, "'" + w + "' is written with the language's own statements");
      return;
    }
    return command(t, *s);
  }
  assignment(t);
}

// ---- message text -------------------------------------------------------------

void Compiler::textLine(const std::string& line, size_t offset) {
  if (offset < line.size() && line[offset] == ' ') ++offset;
  if (!inMessage_) messageLine_ = line_;
  std::string pending = inMessage_ ? "\n" : "";
  inMessage_ = true;
  auto flushText = [&]() {
    if (pending.empty()) return;
    auto converted = sjis::fromUtf8(pending);
    if (!converted) {
      error(columnOf(line, offset), "text holds a character that Shift-JIS cannot represent");
    } else {
      size_t at = emit(slot::kText);
      PendingArgument a;
      a.evalKind = 3;
      a.code.assign(converted->begin(), converted->end());
      code_[at].args.push_back(std::move(a));
    }
    pending.clear();
  };
  size_t i = offset;
  while (i < line.size()) {
    char c = line[i];
    if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
      pending += c;
      i += 2;
      continue;
    }
    if (c == '}') {
      error(columnOf(line, i), "'}' without '{' (write '}}' for the character)");
      return;
    }
    if (c == '{') {
      size_t close = line.find('}', i);
      if (close == std::string::npos) {
        error(columnOf(line, i), "'{' is not closed by '}'");
        return;
      }
      flushText();
      std::string inner = line.substr(i + 1, close - i - 1);
      LexResult lexed = lexLine(inner);
      int base = columnOf(line, i + 1) - 1;
      if (!lexed.error.empty()) {
        error(base + lexed.errorColumn, lexed.error);
        return;
      }
      for (auto& tok : lexed.tokens) tok.column += base;
      size_t k = 0;
      ExprPtr e = expression(lexed.tokens, k);
      if (!e) return;
      if (!expectEnd(lexed.tokens, k)) return;
      size_t at = emit(slot::kTextAppend);
      addExpression(at, 0, *e);
      i = close + 1;
      continue;
    }
    pending += c;
    ++i;
  }
  flushText();
}

void Compiler::messageEnd() {
  int32_t serial = counters_.nextMessage++;
  size_t at = emit(slot::kTextEnd);
  // The marker words: word A (bytes 0-3) the game-wide message number, word B (the
  // length field) the source line where the message starts.
  PendingArgument a;
  a.raw = true;
  uint32_t s = uint32_t(serial);
  a.record = {uint8_t(s),
              uint8_t(s >> 8),
              uint8_t(s >> 16),
              uint8_t(s >> 24),
              uint32_t(inMessage_ ? messageLine_ : line_),
              0};
  code_[at].args.push_back(std::move(a));
  inMessage_ = false;
}

// ---- labels, jumps and calls ----------------------------------------------------

bool Compiler::labelName(const Token& t, std::string& cp932) {
  if (t.kind != TokenKind::Identifier) {
    error(t.column, "expected a label name");
    return false;
  }
  auto converted = sjis::fromUtf8(t.text);
  if (!converted) {
    error(t.column, "label name holds a character that Shift-JIS cannot represent");
    return false;
  }
  if (int64_t(converted->size()) > limits::kLabelNameBytes.most) {
    error(t.column, beyond(limits::kLabelNameBytes, int64_t(converted->size())));
    return false;
  }
  cp932 = std::move(*converted);
  return true;
}

void Compiler::label(const std::vector<Token>& t) {
  std::string name;
  if (!labelName(t[1], name) || !expectEnd(t, 2)) return;
  script::format::LabelRecord r;
  r.name = name;
  r.instruction = int32_t(code_.size());
  r.script = uint16_t(number_);
  r.blockDepth = uint8_t(blockDepth());
  r.loopDepth = uint8_t(loopDepth());
  out_.labels.push_back(r);
  out_.labelPositions.push_back({line_, t[0].column});
}

void Compiler::gotoStatement(const std::vector<Token>& t) {
  size_t i = 1;
  if (t[1].isSymbol("(")) {
    ExprPtr e = expression(t, i);
    if (!e || !expectEnd(t, i)) return;
    if (e->type != ValueType::String) return error(t[1].column, "a label name is a text");
    size_t at = emit(slot::kGoto);
    addExpression(at, 0, *e);
    return;
  }
  std::string name;
  if (!labelName(t[1], name) || !expectEnd(t, 2)) return;
  out_.labelUses.push_back({name, file_, {line_, t[1].column}});
  addLabelName(emit(slot::kGoto), 0, name);
}

bool Compiler::valueList(const std::vector<Token>& t, size_t& i, size_t at, int intBase,
                         int realBase, int stringBase, uint16_t& valueCount) {
  script::format::ValueCounts counts;
  while (t[i].kind != TokenKind::End && !t[i].isSymbol(")")) {
    int column = t[i].column;
    ExprPtr e = expression(t, i);
    if (!e) return false;
    int* count = e->type == ValueType::String ? &counts.strings
                 : e->type == ValueType::Real ? &counts.reals
                                              : &counts.integers;
    int base = e->type == ValueType::String ? stringBase
               : e->type == ValueType::Real ? realBase
                                            : intBase;
    if (*count == limits::kCallValues.most) {
      error(column, beyond(limits::kCallValues, *count + 1));
      return false;
    }
    ++*count;
    addExpression(at, uint8_t(base + *count), *e);
    if (t[i].isSymbol(",")) ++i;
  }
  valueCount = script::format::packValueCounts(counts);
  return true;
}

void Compiler::callStatement(const std::vector<Token>& t) {
  size_t i = 1;
  size_t at = emit(slot::kCall);
  if (t[1].isSymbol("(")) {
    ++i;
    ExprPtr e = expression(t, i);
    if (!e) return;
    if (!t[i].isSymbol(")")) return error(t[i].column, "expected ')'");
    ++i;
    if (e->type != ValueType::String) return error(t[1].column, "a label name is a text");
    addExpression(at, 0, *e);
  } else {
    std::string name;
    if (!labelName(t[1], name)) return;
    out_.labelUses.push_back({name, file_, {line_, t[1].column}, true});
    addLabelName(at, 0, name);
    ++i;
  }
  if (t[i].kind == TokenKind::End) return;
  if (!t[i].isSymbol("(")) return error(t[i].column, "expected '(' before the call's values");
  ++i;
  uint16_t word = 0;
  if (!valueList(t, i, at, 0, 16, 32, word)) return;
  if (!t[i].isSymbol(")")) return error(t[i].column, "expected ')'");
  code_[at].valueCount = word;
  expectEnd(t, i + 1);
}

void Compiler::returnStatement(const std::vector<Token>& t) {
  size_t i = 1;
  // A return leaves the block and loop depths as they are, so one made inside open
  // blocks would leave them open for the caller. Such a return jumps first to a
  // hidden label at depth 0 (the jump resets the depths to the caller's) where the
  // return itself waits.
  bool nested = !constructs_.empty();
  size_t at = emit(slot::kReturn);
  uint16_t word = 0;
  if (!valueList(t, i, at, -1, 15, 31, word)) return;
  code_[at].valueCount = word;
  if (!expectEnd(t, i) || !nested) return;
  std::string name =
      "@return" + std::to_string(number_) + "." + std::to_string(deferred_.size() + 1);
  deferred_.push_back({name, std::move(code_[at])});
  code_.pop_back();
  addLabelName(emit(slot::kGoto), 0, name);
}

// ---- blocks and loops -----------------------------------------------------------

void Compiler::conditionalBlock(const std::vector<Token>& t, Construct::Kind kind) {
  size_t i = 1;
  ExprPtr cond = expression(t, i);
  if (!cond || !expectEnd(t, i)) return;
  if (cond->type == ValueType::String) return error(t[1].column, "a condition is a number");
  if (blockDepth() == limits::kNestedBlocks.most)
    return error(t[0].column, beyond(limits::kNestedBlocks, blockDepth() + 1));
  size_t at = emit(slot::kIf);
  addExpression(at, 0, *cond);
  addTarget(at, 1, 0);
  addTarget(at, 2, 0);
  constructs_.push_back({kind, at, at, false, blockDepth() + 1, loopDepth(), {line_, t[0].column}});
}

void Compiler::elseStatement(const std::vector<Token>& t, bool withCondition) {
  if (constructs_.empty() || constructs_.back().kind != Construct::If)
    return error(t[0].column, "'" + t[0].text + "' without 'if'");
  Construct& c = constructs_.back();
  if (c.sawElse) return error(t[0].column, "'" + t[0].text + "' after 'else'");
  size_t i = 1;
  ExprPtr cond;
  if (withCondition) {
    cond = expression(t, i);
    if (!cond) return;
    if (cond->type == ValueType::String) return error(t[1].column, "a condition is a number");
  }
  if (!expectEnd(t, i)) return;
  emit(slot::kJumpBlockEnd);
  size_t at = emit(slot::kElse);
  setTarget(c.lastAlternative, 1, uint32_t(at));
  if (withCondition) {
    addExpression(at, 0, *cond);
    addTarget(at, 1, 0);
    c.lastAlternative = at;
  } else {
    c.sawElse = true;
  }
}

void Compiler::endStatement(const std::vector<Token>& t) {
  if (!expectEnd(t, 1)) return;
  if (constructs_.empty()) return error(t[0].column, "'end' without an open block");
  Construct c = constructs_.back();
  constructs_.pop_back();
  switch (c.kind) {
    case Construct::If: {
      size_t at = emit(slot::kEnd);
      setTarget(c.header, 2, uint32_t(at));
      break;
    }
    case Construct::While: {
      // The repeat command sends the task back to the header, which re-opens the
      // block and tests the condition again.
      addInteger(emit(slot::kContinue), 0, 1);
      size_t at = emit(slot::kEnd);
      setTarget(c.header, 2, uint32_t(at));
      break;
    }
    case Construct::Loop: {
      size_t at = emit(slot::kLoopEnd);
      setTarget(c.header, 1, uint32_t(at));
      break;
    }
  }
}

void Compiler::loopStatement(const std::vector<Token>& t) {
  size_t i = 1;
  ExprPtr count;
  if (t[1].kind != TokenKind::End) {
    count = expression(t, i);
    if (!count || !expectEnd(t, i)) return;
    if (count->type == ValueType::String) return error(t[1].column, "a loop count is a number");
  }
  if (loopDepth() == limits::kNestedLoops.most)
    return error(t[0].column, beyond(limits::kNestedLoops, loopDepth() + 1));
  size_t at = emit(slot::kLoop);
  if (count)
    addExpression(at, 0, *count);
  else
    addInteger(at, 0, -1);  // no count: until a break
  addTarget(at, 1, 0);
  constructs_.push_back(
      {Construct::Loop, at, at, false, blockDepth(), loopDepth() + 1, {line_, t[0].column}});
}

void Compiler::breakOrContinue(const std::vector<Token>& t, bool isBreak) {
  int64_t levels = 1;
  size_t i = 1;
  if (t[1].kind == TokenKind::Integer) {
    levels = t[1].integer;
    ++i;
    if (levels < 1) return error(t[1].column, "the number of loops is at least 1");
  }
  if (!expectEnd(t, i)) return;
  // Find the loop `levels` loops out (while-loops and counted loops both count).
  int seen = 0;
  const Construct* target = nullptr;
  for (auto it = constructs_.rbegin(); it != constructs_.rend(); ++it) {
    if (it->kind == Construct::If) continue;
    if (++seen == levels) {
      target = &*it;
      break;
    }
  }
  if (!target)
    return error(t[0].column,
                 "'" + t[0].text + "' outside " +
                     (levels == 1 ? std::string("a loop") : std::to_string(levels) + " loops"));
  if (target->kind == Construct::While) {
    int n = blockDepth() - target->blockDepthInside + 1;
    addInteger(emit(isBreak ? slot::kBreak : slot::kContinue), 0, n);
  } else {
    int n = loopDepth() - target->loopDepthInside + 1;
    addInteger(emit(isBreak ? slot::kLoopBreak : slot::kLoopContinue), 0, n);
  }
}

// ---- assignments and commands ---------------------------------------------------

struct AssignOp {
  const char* text;
  uint8_t op;
};
constexpr AssignOp kAssignOps[] = {{"=", 0},  {"+=", 1}, {"-=", 2}, {"*=", 3}, {"/=", 4},
                                   {"%=", 5}, {"&=", 6}, {"|=", 7}, {"^=", 8}};

const AssignOp* assignOp(const Token& t) {
  if (t.kind != TokenKind::Symbol) return nullptr;
  for (const auto& a : kAssignOps)
    if (t.text == a.text) return &a;
  return nullptr;
}

void Compiler::assignment(const std::vector<Token>& t) {
  size_t i = 0;
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  ExprPtr target = parser.parseTarget();
  if (!target) {
    if (t[0].kind == TokenKind::Identifier && !symbols_.lookup(number_, t[0].text))
      return error(t[0].column, "unknown command or variable '" + t[0].text + "'");
    return error(parser.errorColumn(), parser.error());
  }
  const AssignOp* op = assignOp(t[i]);
  if (!op) return error(t[i].column, "expected an assignment operator after the variable");
  int opColumn = t[i].column;
  ++i;
  ExprPtr value = expression(t, i);
  if (!value || !expectEnd(t, i)) return;
  bool targetIsText = target->type == ValueType::String;
  bool valueIsText = value->type == ValueType::String;
  if (targetIsText != valueIsText)
    return error(opColumn, targetIsText ? "a text variable takes a text"
                                        : "a number variable takes a number");
  if (targetIsText && op->op > 1) return error(opColumn, "a text takes only '=' and '+='");
  if (target->whole && op->op != 0) return error(opColumn, "a whole variable takes only '='");
  // Remainder and the bitwise operators work on integers (a real element takes them
  // through integers too, but a real value would be cut silently).
  if (op->op >= 5 && value->type == ValueType::Real)
    return error(opColumn, std::string("'") + op->text + "' needs an integer value");
  size_t at = emit(slot::kLet);
  addExpression(at, 0, *target, op->op);
  addExpression(at, 1, *value);
}

void Compiler::redim(const std::vector<Token>& t) {
  size_t i = 1;
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  parser.allowAnyIndexCount();
  ExprPtr target = parser.parseTarget();
  if (!target) return error(parser.errorColumn(), parser.error());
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
  uint8_t s = target->variable.type == ValueType::String ? slot::kDimString
              : target->variable.type == ValueType::Real ? slot::kDimReal
                                                         : slot::kDim;
  if ((value->type == ValueType::String) != (s == slot::kDimString))
    return error(t[1].column, "the fill value's kind differs from the variable's");
  size_t at = emit(s);
  addExpression(at, 0, *target);
  addExpression(at, 1, *value);
}

void Compiler::command(const std::vector<Token>& t, int slotNumber) {
  const CommandRow& declared = script::commandRow(slotNumber);
  size_t at = emit(uint8_t(slotNumber));
  std::vector<bool> given(script::kMaxParameterNumber + 1, false);
  size_t positional = 0;
  bool named = false;
  size_t i = 1;
  while (t[i].kind != TokenKind::End) {
    const ParamRow* param = nullptr;
    uint8_t op = 0;
    int column = t[i].column;
    const AssignOp* a = t[i].kind == TokenKind::Identifier ? assignOp(t[i + 1]) : nullptr;
    if (a) {
      param = declared.find(t[i].text);
      if (!param)
        return error(column, std::string(declared.name) + " has no parameter '" + t[i].text + "'");
      if (a->op > 4)
        return error(t[i + 1].column, "an argument takes '=', '+=', '-=', '*=' or '/='");
      op = a->op;
      i += 2;
      named = true;
    } else {
      if (named) return error(column, "positional arguments come before named ones");
      if (positional >= declared.params.size())
        return error(column, std::string(declared.name) + " takes no further argument here");
      param = &declared.params[positional++];
    }
    if (given[param->number])
      return error(column, "parameter '" + std::string(param->name) + "' is given twice");
    given[param->number] = true;
    if (op != 0 && param->kind != ParamKind::Number)
      return error(column, "only number parameters take an assignment operator");
    ExprPtr e = expression(t, i);
    if (!e) return;
    if (param->kind == ParamKind::Number && e->type == ValueType::String)
      return error(column, "parameter '" + std::string(param->name) + "' takes a number");
    if (param->kind == ParamKind::Text && e->type != ValueType::String) e = toText(std::move(e));
    addExpression(at, param->number, *e, op);
    if (t[i].isSymbol(",")) ++i;
  }
}

}  // namespace

ScriptOutput compileScript(int number, const std::string& fileName, const std::string& text,
                           const SymbolTable& symbols, GameCounters& counters,
                           Diagnostics& diagnostics) {
  Compiler compiler(number, fileName, symbols, counters, diagnostics);
  return compiler.run(splitLines(text));
}

void declareVariables(int number, const std::string& fileName, const std::string& text,
                      SymbolTable& symbols, Diagnostics& diagnostics) {
  auto lines = splitLines(text);
  VariableLookup noVariables = [](const std::string&) -> const VariableRef* { return nullptr; };
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '>') continue;
    LexResult lexed = lexLine(line);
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
    def.ownerScript = d.scope == VariableScope::PerScript ? uint16_t(number) : 0;
    def.kind = d.kind;
    def.dimensions = d.dimensions;
    SourcePosition at{lineNumber, lexed.tokens[0].column};
    if (d.initial) {
      const Expr& e = *d.initial;
      bool ok = true;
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
      emitStringLiteral("", def.initialString);
    }
    symbols.declare(std::move(s), d.scope == VariableScope::PerScript ? number : -1, fileName, at,
                    diagnostics);
  }
}

}  // namespace vx::compiler
