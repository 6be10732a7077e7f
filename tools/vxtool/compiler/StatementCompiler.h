// The second pass over one script: its statements become instructions, argument
// records, expression bytecode and line numbers, with every structural jump target and
// the block and loop depths of its labels. The class is shared by the files that
// compile each kind of statement: StatementCompiler.cpp (the walk over the lines and
// the output's layout), BlockStatements.cpp (if, while, loop and their ends, break and
// continue), JumpStatements.cpp (labels, goto, call, return), AssignmentStatements.cpp
// (assignments, redim and commands) and TextLines.cpp (message text).
#pragma once

#include <string>
#include <vector>

#include "script/format/ScriptFiles.h"
#include "vxtool/compiler/Diagnostics.h"
#include "vxtool/compiler/Expression.h"
#include "vxtool/compiler/ScriptCompiler.h"
#include "vxtool/compiler/Symbols.h"

namespace vx::compiler {

// The evaluation kind of an argument: integer or real arithmetic, number or text result.
inline uint8_t evalKindFor(const Expr& e) {
  bool real = usesRealArithmetic(e);
  if (e.type == ValueType::String) return real ? 4 : 3;
  return real ? 2 : 1;
}

struct PendingArgument {
  uint8_t param = 0;
  uint8_t evalKind = 1;
  uint8_t op = 0;
  bool raw = false;                       // length/offset hold a target or marker, not code
  script::format::ArgumentRecord record;  // for raw arguments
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

class StatementCompiler {
 public:
  StatementCompiler(int number, const std::string& fileName, const SymbolTable& symbols,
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

}  // namespace vx::compiler
