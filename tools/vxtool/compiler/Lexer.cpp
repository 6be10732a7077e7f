/*
 * Splits one source line into tokens: integers (decimal or 0x hexadecimal), reals, identifiers,
 * string literals and symbols, always ended by an End token. Columns are 1-based and count UTF-8
 * code points, so a Japanese character takes one column. The first error ends lexing, and the
 * result then carries the message and its column but no tokens.
 */
#include "vxtool/compiler/Lexer.h"

#include <cerrno>
#include <cstdlib>

namespace vx::compiler {

// Counts the bytes before offset that are not UTF-8 continuation bytes (10xxxxxx); for "あa",
// offset 3 gives column 2 and offset 4 gives column 3.
int columnOf(std::string_view line, size_t offset) {
  int column = 1;
  for (size_t i = 0; i < offset && i < line.size(); ++i)
    if ((uint8_t(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

namespace {

// Any byte from 0x80 on may start a name, so every non-ASCII UTF-8 character is read as part of an
// identifier.
bool isIdentifierStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool isIdentifierChar(unsigned char c) {
  return isIdentifierStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Longest symbols first.
constexpr std::string_view kSymbols[] = {"&&", "||", "==", "!=", "<=", ">=", "+=", "-=", "*=",
                                         "/=", "%=", "&=", "|=", "^=", "+",  "-",  "*",  "/",
                                         "%",  "&",  "|",  "^",  "=",  "<",  ">",  "!",  "~",
                                         "(",  ")",  "[",  "]",  ",",  "`",  "#",  "@",  ":"};

}  // namespace

LexResult lexLine(std::string_view line) {
  LexResult result;
  size_t i = 0;
  // Columns are counted on from the last one asked for (offsets only grow), so a long
  // line is not counted again from its start for every token.
  size_t countedTo = 0;
  int countedColumn = 1;
  // Needs offsets that never go back; each call adds only the code points between the last offset
  // and this one.
  auto columnAt = [&](size_t offset) {
    countedColumn += columnOf(line.substr(countedTo, offset - countedTo), offset - countedTo) - 1;
    countedTo = offset;
    return countedColumn;
  };
  // Tokens are cleared so that a failed line yields no partial token list.
  auto fail = [&](size_t at, std::string message) {
    result.error = std::move(message);
    result.errorColumn = columnAt(at);
    result.tokens.clear();
  };
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only a '//' outside a string literal ends the line, since the string branch consumes a
    // literal's body up to its closing quote.
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    Token t;
    t.column = columnAt(i);
    size_t start = i;
    if (isDigit(c)) {
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        while (i < line.size() && isHexDigit(line[i])) ++i;
        std::string digits(line.substr(start + 2, i - start - 2));
        // At most 16 hexadecimal digits fit in 64 bits; a bare "0x" with no digits is rejected
        // too.
        if (digits.empty() || digits.size() > 16) {
          fail(start, "malformed hexadecimal number");
          return result;
        }
        t.kind = TokenKind::Integer;
        t.integer = int64_t(std::strtoull(digits.c_str(), nullptr, 16));
      } else {
        while (i < line.size() && isDigit(line[i])) ++i;
        bool real = false;
        // A real needs digits on both sides of the point, so "1." lexes as 1 followed by an
        // unexpected '.', and there is no exponent form.
        if (i + 1 < line.size() && line[i] == '.' && isDigit(line[i + 1])) {
          real = true;
          ++i;
          while (i < line.size() && isDigit(line[i])) ++i;
        }
        std::string text(line.substr(start, i - start));
        errno = 0;
        if (real) {
          t.kind = TokenKind::Real;
          t.real = std::strtod(text.c_str(), nullptr);
        } else {
          t.kind = TokenKind::Integer;
          uint64_t v = std::strtoull(text.c_str(), nullptr, 10);
          // 9223372036854775808 is allowed so that its negation is the minimum.
          if (errno == ERANGE || v > uint64_t(INT64_MAX) + 1) {
            fail(start, "number too large for 64 bits");
            return result;
          }
          t.integer = int64_t(v);
        }
      }
      // Rejects forms such as "12ab" or "0x1G" instead of splitting them into a number and a name.
      if (i < line.size() && isIdentifierChar(uint8_t(line[i]))) {
        fail(i, "unexpected character after number");
        return result;
      }
    } else if (isIdentifierStart(uint8_t(c))) {
      while (i < line.size() && isIdentifierChar(uint8_t(line[i]))) ++i;
      t.kind = TokenKind::Identifier;
      t.text = std::string(line.substr(start, i - start));
    } else if (c == '"') {
      ++i;
      std::string body;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // Escapes are checked but kept as written, backslash included; a backslash as the last
        // character leaves the literal unclosed.
        if (d == '\\') {
          if (i + 1 >= line.size()) break;
          char e = line[i + 1];
          if (e != '\\' && e != 'n' && e != 't' && e != '"') {
            fail(i, std::string("unknown escape \\") + e);
            return result;
          }
          body += line.substr(i, 2);
          i += 2;
          continue;
        }
        body += d;
        ++i;
      }
      if (!closed) {
        fail(start, "string literal is not closed");
        return result;
      }
      t.kind = TokenKind::String;
      t.text = std::move(body);
    } else {
      bool matched = false;
      // The first match wins and two-character symbols are listed first, so "<=" is never read as
      // '<' then '='.
      for (auto s : kSymbols) {
        if (line.substr(i, s.size()) == s) {
          t.kind = TokenKind::Symbol;
          t.text = std::string(s);
          i += s.size();
          matched = true;
          break;
        }
      }
      if (!matched) {
        fail(i, std::string("unexpected character '") + c + "'");
        return result;
      }
    }
    result.tokens.push_back(std::move(t));
  }
  Token end;
  // The End token's column is one past the line's last character, where errors about a missing
  // continuation point.
  end.column = columnAt(line.size());
  result.tokens.push_back(end);
  return result;
}

}  // namespace vx::compiler
