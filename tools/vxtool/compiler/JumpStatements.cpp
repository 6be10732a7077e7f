// Labels, goto, call and return (with the values a call or return carries).
#include "base/ShiftJis.h"
#include "script/CommandTable.h"
#include "vxtool/compiler/Limits.h"
#include "vxtool/compiler/StatementCompiler.h"

namespace vx::compiler {

namespace slot = script::slot;

// Converts a label token into the Shift-JIS bytes stored in the label file; only an identifier is
// accepted, so a statement with no name (its End token here) is reported as well.
bool StatementCompiler::labelName(const Token& t, std::string& cp932) {
  if (t.kind != TokenKind::Identifier) {
    error(t.column, "expected a label name");
    return false;
  }
  auto converted = sjis::fromUtf8(t.text);
  if (!converted) {
    error(t.column, "label name holds a character that Shift-JIS cannot represent");
    return false;
  }
  // The limit is on converted bytes, so a name of non-ASCII characters counts more bytes than
  // characters.
  if (int64_t(converted->size()) > limits::kLabelNameBytes.most) {
    error(t.column, beyond(limits::kLabelNameBytes, int64_t(converted->size())));
    return false;
  }
  cp932 = std::move(*converted);
  return true;
}

void StatementCompiler::label(const std::vector<Token>& t) {
  std::string name;
  if (!labelName(t[1], name) || !expectEnd(t, 2)) return;
  script::format::LabelRecord r;
  r.name = name;
  // The label points at the index of the next instruction to be emitted, the one that follows it.
  r.instruction = int32_t(code_.size());
  r.script = uint16_t(number_);
  // Depths are recorded so that compileGame can refuse calls to a label inside a block or loop.
  r.blockDepth = uint8_t(blockDepth());
  r.loopDepth = uint8_t(loopDepth());
  out_.labels.push_back(r);
  out_.labelPositions.push_back({line_, t[0].column});
}

void StatementCompiler::gotoStatement(const std::vector<Token>& t) {
  size_t i = 1;
  // A '(' starts a computed target: the expression, brackets included, must be text and is
  // evaluated when the goto runs, so it is not among the uses checked game-wide.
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
  // Constant targets are listed so that compileGame can check that the label exists somewhere in
  // the game.
  out_.labelUses.push_back({name, file_, {line_, t[1].column}});
  addLabelName(emit(slot::kGoto), 0, name);
}

// Parses values up to ')' or the end of the line and attaches each to the instruction at `at`,
// numbered per type on from its base: with the call's bases 0, 16 and 32, the values (1, "a", 2)
// go to 1, 33 and 2.
bool StatementCompiler::valueList(const std::vector<Token>& t, size_t& i, size_t at, int intBase,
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
    // The count is checked before it grows, so the error names the first value beyond the limit.
    if (*count == limits::kCallValues.most) {
      error(column, beyond(limits::kCallValues, *count + 1));
      return false;
    }
    ++*count;
    addExpression(at, uint8_t(base + *count), *e);
    if (t[i].isSymbol(",")) ++i;
  }
  // The three per-type counts are packed into one word, which the caller stores in the
  // instruction.
  valueCount = script::format::packValueCounts(counts);
  return true;
}

void StatementCompiler::callStatement(const std::vector<Token>& t) {
  size_t i = 1;
  // Emitted before parsing so that the instruction's index is known when the target and values are
  // attached to it.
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
  // A call without values may end right after its target.
  if (t[i].kind == TokenKind::End) return;
  if (!t[i].isSymbol("(")) return error(t[i].column, "expected '(' before the call's values");
  ++i;
  uint16_t word = 0;
  if (!valueList(t, i, at, 0, 16, 32, word)) return;
  if (!t[i].isSymbol(")")) return error(t[i].column, "expected ')'");
  code_[at].valueCount = word;
  expectEnd(t, i + 1);
}

void StatementCompiler::returnStatement(const std::vector<Token>& t) {
  size_t i = 1;
  // A return leaves the block and loop depths as they are, so one made inside open
  // blocks would leave them open for the caller. Such a return jumps first to a
  // hidden label at depth 0 (the jump resets the depths to the caller's) where the
  // return itself waits.
  bool nested = !constructs_.empty();
  size_t at = emit(slot::kReturn);
  uint16_t word = 0;
  // A return takes no brackets: its values run to the end of the line, numbered from bases one
  // below the call's, so the first integer goes to 0, the first real to 16 and the first text to
  // 32.
  if (!valueList(t, i, at, -1, 15, 31, word)) return;
  code_[at].valueCount = word;
  if (!expectEnd(t, i) || !nested) return;
  // Named by script number and count, so the second such return in script 3 is "@return3.2"; the
  // lexer never starts an identifier with '@', so no source label can take this name.
  std::string name =
      "@return" + std::to_string(number_) + "." + std::to_string(deferred_.size() + 1);
  // The return just emitted moves out of the code and is replaced by a goto to the hidden label.
  deferred_.push_back({name, std::move(code_[at])});
  code_.pop_back();
  addLabelName(emit(slot::kGoto), 0, name);
}

}  // namespace vx::compiler
