// Turns expression bytecode back into infix text for listings.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vx::disasm {

// The display name of a variable number (system variables by name, others "var1000").
using VariableNamer = std::function<std::string(uint16_t number)>;
std::string defaultVariableName(uint16_t number);

// Infix text of one expression; on damaged bytecode returns false and describes the
// damage in `error` (the text then shows what could be read).
bool expressionToInfix(std::span<const uint8_t> code, const VariableNamer& names, std::string& text,
                       std::string& error);

// A CP932 text shown in a listing (UTF-8, unconvertible bytes replaced), quoted.
// With `escape`, line feeds, tabs and quotes are written as escapes (raw text);
// without, the text is a literal body that already holds its escapes.
std::string quoteText(std::string_view cp932, bool escape);

}  // namespace vx::disasm
