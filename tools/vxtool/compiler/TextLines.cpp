// Message text: "> " lines with {expression} insertions, and the "@" that ends a message.
#include "base/ShiftJis.h"
#include "script/CommandTable.h"
#include "vxtool/compiler/StatementCompiler.h"

namespace vx::compiler {

namespace slot = script::slot;

void StatementCompiler::textLine(const std::string& line, size_t offset) {
  // One space after '>' is dropped, so "> text" and ">text" give the same text.
  if (offset < line.size() && line[offset] == ' ') ++offset;
  if (!inMessage_) messageLine_ = line_;
  // A continuing line of an open message starts its first text run with a line feed.
  std::string pending = inMessage_ ? "\n" : "";
  inMessage_ = true;
  // flushText emits the collected literal text as one TEXT instruction in Shift-JIS. On a
  // conversion failure it reports and emits nothing; either way it clears the text.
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
    // Doubled braces stand for one literal brace: "{{" adds '{' and skips both characters.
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
      // The inner text is lexed on its own, and base shifts its token columns to the line's.
      // Example: '{' at column 5 gives base 5, so inner column 1 becomes 6.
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
      // Each insertion becomes its own append instruction between the text runs, in source order.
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

void StatementCompiler::messageEnd() {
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
  // Clearing inMessage_ makes the next '>' line start a new message, with no leading line feed.
  inMessage_ = false;
}

}  // namespace vx::compiler
