// The line tokeniser of SYSTEM_COMMAND 22: splits one line of script-like text into
// words, strings, operators and punctuation (an editor's colouring uses it), keeping
// the inside-a-block-comment state from one line to the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::system {

struct Token {
  std::string text;  // CP932
  int code = 0;
};

// Token codes.
inline constexpr int kTokenLineEnd = 0;  // "//" or a line ending inside "/* */"; text "\r"
inline constexpr int kTokenString = 31;  // a double-quoted string, quotes included
inline constexpr int kTokenWord = 32;    // words and numbers
inline constexpr int kTokenOther = 16;   // any other single character

struct TokenisedLine {
  std::vector<Token> tokens;
  bool endsInsideComment = false;
};

TokenisedLine tokenise(std::string_view line, bool startsInsideComment);

}  // namespace vx::system
