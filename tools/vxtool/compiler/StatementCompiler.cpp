/*
 * Drives the second pass over one script. run feeds each line to statement, which dispatches on
 * the first token to the per-statement methods; these append PendingInstructions to code_ and push
 * or pop constructs_. After the last line, run reports unclosed blocks and an unended message,
 * emits a closing return, and appends the deferred returns behind labels pointing at their
 * indices. Only then does it flatten code_ into the script file, concatenating every coded
 * argument into one expression section.
 */
#include "vxtool/compiler/StatementCompiler.h"

#include "script/CommandTable.h"
#include "vxtool/compiler/Declarations.h"

namespace vx::compiler {

using script::format::ArgumentRecord;
namespace slot = script::slot;

namespace {

// Commands that the language writes with its own statements (blocks, jumps,
// assignments, message text) rather than by name.
bool isStructuralSlot(int s) {
  // A command name that maps to one of these slots is refused in statement, so these slots come
  // only from the language's own statements.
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

}  // namespace

// Names resolve through the symbol table in this script's scope; i is left after the parsed
// expression, for the caller to check with expectEnd.
ExprPtr StatementCompiler::expression(const std::vector<Token>& t, size_t& i) {
  ExpressionParser parser(
      t, i, [this](const std::string& name) { return symbols_.lookup(number_, name); });
  ExprPtr e = parser.parse();
  if (!e) error(parser.errorColumn(), parser.error());
  return e;
}

bool StatementCompiler::expectEnd(const std::vector<Token>& t, size_t i) {
  if (t[i].kind == TokenKind::End) return true;
  // A token without text is shown as 'value' in the message.
  error(t[i].column, "unexpected '" + (t[i].text.empty() ? std::string("value") : t[i].text) +
                         "' at the end of the statement");
  return false;
}

ScriptOutput StatementCompiler::run(const std::vector<std::string>& lines) {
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
    // kNames is indexed by Construct::Kind, so its order must follow If, While, Loop.
    static const char* const kNames[] = {"if", "while", "loop"};
    diagnostics_.error(file_, c.at, std::string("'") + kNames[c.kind] + "' is not closed by 'end'");
  }
  if (inMessage_)
    diagnostics_.error(file_, {messageLine_, 1}, "message text is not ended with '@'");
  // Falling off the end of a script returns (or ends the task).
  emit(slot::kReturn);
  // Each deferred return is placed after the final return, and its label record names that
  // instruction's index; its position is the line the return was written on, column 1.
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
  // Line numbers stay parallel to instructions, and argument records follow in instruction order.
  // Raw arguments keep their record as it is, while coded ones take the current section size as
  // their offset before their code is appended.
  for (auto& ins : code_) {
    f.instructions.push_back({ins.slot, uint8_t(ins.args.size()), ins.valueCount});
    f.lines.push_back(ins.line);
    for (auto& a : ins.args) {
      if (a.raw) {
        f.arguments.push_back(a.record);
        continue;
      }
      // Example: two coded arguments of 5 and 3 bytes on an empty section get offsets 0 and 5,
      // with lengths 5 and 3.
      ArgumentRecord r{
          a.param, 0, a.evalKind, a.op, uint32_t(a.code.size()), uint32_t(f.expressions.size())};
      f.expressions.insert(f.expressions.end(), a.code.begin(), a.code.end());
      f.arguments.push_back(r);
    }
  }
  // out_ is moved out, so run is meant to be called once per compiler.
  return std::move(out_);
}

void StatementCompiler::statement(const std::string& line) {
  // Blank lines produce nothing; a '>' as the first non-blank character makes the rest message
  // text, which is not lexed, so it can hold any characters.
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
  // '*' starts a label; '@' alone on its line ends a message.
  if (head.isSymbol("*")) return label(t);
  if (head.isSymbol("@")) {
    if (expectEnd(t, 1)) messageEnd();
    return;
  }
  if (head.kind != TokenKind::Identifier) {
    error(head.column, "a statement starts with a command, a keyword or a variable");
    return;
  }
  // Declarations were compiled in the first pass; here they only count as errors when inside a
  // block.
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
  // Keywords are matched before command names, and any other line starting with an identifier is
  // taken as an assignment.
  if (auto s = script::findCommand(w)) {
    if (isStructuralSlot(*s)) {
      error(head.column, "'" + w + "' is written with the language's own statements");
      return;
    }
    return command(t, *s);
  }
  assignment(t);
}

ScriptOutput compileScript(int number, const std::string& fileName, const std::string& text,
                           const SymbolTable& symbols, GameCounters& counters,
                           Diagnostics& diagnostics) {
  StatementCompiler compiler(number, fileName, symbols, counters, diagnostics);
  return compiler.run(splitLines(text));
}

}  // namespace vx::compiler
