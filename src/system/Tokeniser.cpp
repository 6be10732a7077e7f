/*
 * Splits one script line into tokens: quoted strings, two-character operators, words, punctuation
 * with fixed codes, and other single bytes. Blanks and ";" are skipped. A block comment may run
 * over several lines: the caller passes one line's endsInsideComment as the next line's
 * startsInsideComment. A line-end token "\r" is added only at a "//" comment or when the line ends
 * inside a block comment.
 */
#include "system/Tokeniser.h"

#include <array>

#include "base/ShiftJis.h"

namespace vx::system {

namespace {

struct Operator {
  std::string_view text;
  int code;
};
constexpr std::array<Operator, 5> kTwoCharacterOperators{
    {{"++", 11}, {"+=", 12}, {"-=", 13}, {"*=", 14}, {"/=", 15}}};
constexpr std::array<Operator, 7> kPunctuation{
    {{"\\", 51}, {"(", 52}, {")", 53}, {",", 54}, {"@", 55}, {"$", 56}, {"#", 57}}};

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

bool startsWith(std::string_view text, size_t at, std::string_view what) {
  return text.substr(at, what.size()) == what;
}

}  // namespace

TokenisedLine tokenise(std::string_view line, bool startsInsideComment) {
  TokenisedLine out;
  bool inComment = startsInsideComment;
  size_t i = 0;
  auto lineEnd = [&] { out.tokens.push_back({"\r", kTokenLineEnd}); };
  while (i < line.size()) {
    if (inComment) {
      size_t close = line.find("*/", i);
      if (close == std::string_view::npos) break;
      inComment = false;
      i = close + 2;
      continue;
    }
    const char c = line[i];
    // ';' is dropped like a blank and never becomes a token.
    if (c == ' ' || c == '\t' || c == ';') {
      ++i;
      continue;
    }
    if (startsWith(line, i, "//")) {
      lineEnd();
      return out;
    }
    if (startsWith(line, i, "/*")) {
      inComment = true;
      i += 2;
      continue;
    }
    if (c == '"') {
      // A string without a closing quote runs to the end of the line. The token keeps its quotes.
      size_t close = line.find('"', i + 1);
      size_t end = close == std::string_view::npos ? line.size() : close + 1;
      out.tokens.push_back({std::string(line.substr(i, end - i)), kTokenString});
      i = end;
      continue;
    }
    bool matched = false;
    // Checked before words, so "-=" becomes an operator while "-5" becomes a word.
    for (const Operator& op : kTwoCharacterOperators)
      if (startsWith(line, i, op.text)) {
        out.tokens.push_back({std::string(op.text), op.code});
        i += op.text.size();
        matched = true;
        break;
      }
    if (matched) continue;
    // A word: letters, digits, "_", ".", double-byte characters, "/" inside it (not
    // starting a comment or "/="), and "-" at its start.
    auto wordByteAt = [&](size_t at) {
      return at < line.size() && (isWordByte(line[at]) || sjis::isLeadByte(line[at]));
    };
    // "-" starts a word only when a word byte follows it. A lone "-" becomes an other token.
    if (wordByteAt(i) || (c == '-' && wordByteAt(i + 1))) {
      size_t end = c == '-' ? i + 1 : i;
      while (end < line.size()) {
        if (sjis::isLeadByte(line[end])) {
          // Steps over the whole double-byte character, so that its trail byte is never read as
          // '/' or punctuation.
          end += sjis::charLength(line, end);
        } else if (isWordByte(line[end])) {
          ++end;
        } else if (line[end] == '/' && wordByteAt(end + 1)) {
          ++end;
        } else {
          break;
        }
      }
      out.tokens.push_back({std::string(line.substr(i, end - i)), kTokenWord});
      i = end;
      continue;
    }
    int code = kTokenOther;
    for (const Operator& p : kPunctuation)
      if (p.text[0] == c) code = p.code;
    out.tokens.push_back({std::string(1, c), code});
    ++i;
  }
  if (inComment) lineEnd();
  out.endsInsideComment = inComment;
  return out;
}

}  // namespace vx::system
