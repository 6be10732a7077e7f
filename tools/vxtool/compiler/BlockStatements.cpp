// Blocks and loops: if / elif / else, while, loop, their end, break and continue.
#include "script/CommandTable.h"
#include "vxtool/compiler/Limits.h"
#include "vxtool/compiler/StatementCompiler.h"

namespace vx::compiler {

namespace slot = script::slot;

// Opens an if or while block. It emits an if command with the condition in argument 0 and two jump
// targets left at 0: argument 1 for the next alternative and argument 2 for the end, both patched
// later by elif, else and end.
void StatementCompiler::conditionalBlock(const std::vector<Token>& t, Construct::Kind kind) {
  size_t i = 1;
  ExprPtr cond = expression(t, i);
  if (!cond || !expectEnd(t, i)) return;
  if (cond->type == ValueType::String) return error(t[1].column, "a condition is a number");
  // Refuses a block that would go past the nesting limit.
  if (blockDepth() == limits::kNestedBlocks.most)
    return error(t[0].column, beyond(limits::kNestedBlocks, blockDepth() + 1));
  size_t at = emit(slot::kIf);
  addExpression(at, 0, *cond);
  addTarget(at, 1, 0);
  addTarget(at, 2, 0);
  // The construct stores the header both as the header and as the last alternative, along with one
  // more block level and the unchanged loop level inside.
  constructs_.push_back({kind, at, at, false, blockDepth() + 1, loopDepth(), {line_, t[0].column}});
}

// Handles elif and else for the innermost open if only; either one after an else is rejected.
void StatementCompiler::elseStatement(const std::vector<Token>& t, bool withCondition) {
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
  // This jump ends the preceding branch so that it skips the remaining alternatives.
  emit(slot::kJumpBlockEnd);
  size_t at = emit(slot::kElse);
  // Points argument 1 of the previous header or elif at this else command.
  setTarget(c.lastAlternative, 1, uint32_t(at));
  if (withCondition) {
    addExpression(at, 0, *cond);
    addTarget(at, 1, 0);
    // This elif's own argument 1 waits for the next elif or else.
    c.lastAlternative = at;
  } else {
    c.sawElse = true;
  }
}

void StatementCompiler::endStatement(const std::vector<Token>& t) {
  if (!expectEnd(t, 1)) return;
  if (constructs_.empty()) return error(t[0].column, "'end' without an open block");
  // Copied before the pop, because a reference to the back element would dangle afterwards.
  Construct c = constructs_.back();
  constructs_.pop_back();
  switch (c.kind) {
    case Construct::If: {
      size_t at = emit(slot::kEnd);
      // The header's argument 2 receives the block end.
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
      // A loop header keeps its end in argument 1.
      size_t at = emit(slot::kLoopEnd);
      setTarget(c.header, 1, uint32_t(at));
      break;
    }
  }
}

// Opens a counted or endless loop; unlike while, it raises the loop depth but not the block depth.
void StatementCompiler::loopStatement(const std::vector<Token>& t) {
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

// Compiles break or continue with an optional literal level count, which defaults to 1.
void StatementCompiler::breakOrContinue(const std::vector<Token>& t, bool isBreak) {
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
  // Walks the open constructs innermost first, counting only while and loop; e.g. inside "loop /
  // while / if", "break 2" selects the loop.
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
    // A while target is left by block levels, including any ifs nested inside it; if blockDepth()
    // is 3 and the while recorded 2, n is 2.
    int n = blockDepth() - target->blockDepthInside + 1;
    addInteger(emit(isBreak ? slot::kBreak : slot::kContinue), 0, n);
  } else {
    // A counted loop target is left by loop levels instead, counted the same way.
    int n = loopDepth() - target->loopDepthInside + 1;
    addInteger(emit(isBreak ? slot::kLoopBreak : slot::kLoopContinue), 0, n);
  }
}

}  // namespace vx::compiler
