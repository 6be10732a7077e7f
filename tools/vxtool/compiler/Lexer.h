// Splits one source line into tokens. The language is line-oriented: a statement
// is one line, so the lexer works line by line and never needs to recover across
// lines after an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compiler {

enum class TokenKind { Identifier, Integer, Real, String, Symbol, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;     // identifier or symbol text; string literal body as written
  int64_t integer = 0;  // Integer
  double real = 0.0;    // Real
  int column = 1;       // 1-based character column
  bool isSymbol(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
  bool isWord(std::string_view s) const { return kind == TokenKind::Identifier && text == s; }
};

struct LexResult {
  std::vector<Token> tokens;  // always ends with an End token
  std::string error;          // empty when the line lexed cleanly
  int errorColumn = 0;
};

// Tokenises a line (without its line break). "//" starts a comment.
LexResult lexLine(std::string_view line);

// Character column (1-based) of byte offset `offset` in a UTF-8 line.
int columnOf(std::string_view line, size_t offset);

}  // namespace vx::compiler
