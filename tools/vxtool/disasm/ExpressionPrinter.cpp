/*
 * Turns postfix expression bytecode into infix text. Each element is an opcode byte, a 16-bit
 * length and that many operand bytes, and the opcode's table row decides how the element is read.
 * Operands become atoms on a stack of Items. Operators combine the top items and add parentheses
 * according to precedence. An open-index item marks where array subscripts begin, until a
 * close-index folds them onto the variable. Whatever stays on the stack is joined with commas; any
 * damage stops decoding and leaves the partial stack as text.
 */
#include "vxtool/disasm/ExpressionPrinter.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ByteReader.h"
#include "base/ShiftJis.h"
#include "script/ExpressionOpcodes.h"
#include "vxtool/compiler/SystemVariables.h"

namespace vx::disasm {

namespace {

// One stack entry: its text, and the precedence of its outermost operator (kAtom for literals and
// variables, which never get parentheses). indexMarker is true while an open-index variable still
// waits for its closing element.
struct Item {
  std::string text;
  int precedence;  // higher binds tighter; 100 = atom
  bool indexMarker = false;
  uint8_t prefix = 0;
  uint16_t variable = 0;
};

using script::OpcodeForm;

constexpr int kAtom = 100;

// Prefix byte 0x60 shows as a backquote and 0x23 as "#"; any other prefix adds nothing to the
// name.
std::string prefixText(uint8_t prefix) {
  if (prefix == 0x60) return "`";
  if (prefix == 0x23) return "#";
  return "";
}

}  // namespace

// A system variable number takes its table name; any other number becomes "var" plus the number,
// e.g. 1000 gives "var1000".
std::string defaultVariableName(uint16_t number) {
  if (const auto* v = compiler::findSystemVariable(number)) return v->name;
  return "var" + std::to_string(number);
}

std::string quoteText(std::string_view cp932, bool escape) {
  // Escapes are shown as a script would write them; bytes inside double-byte
  // characters are never taken for escapes.
  std::string shown;
  for (size_t i = 0; i < cp932.size(); ++i) {
    char c = cp932[i];
    // A lead byte at the very end has no trail byte, so it is handled as a single byte.
    if (sjis::isLeadByte(c) && i + 1 < cp932.size()) {
      shown += cp932.substr(i, 2);
      ++i;
    } else if (!escape) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '"') {
      shown += "\\\"";
    } else {
      shown += c;
    }
  }
  // Conversion to UTF-8 happens after escaping, so the escapes stay plain ASCII.
  return "\"" + sjis::toUtf8Lossy(shown) + "\"";
}

bool expressionToInfix(std::span<const uint8_t> code, const VariableNamer& names, std::string& text,
                       std::string& error) {
  std::vector<Item> stack;
  ByteReader r(code);
  // On damage, `error` names the byte position, and `text` is the stack read so far, joined with
  // spaces and followed by " <damaged>".
  auto damaged = [&](std::string why) {
    error = "expression at byte " + std::to_string(r.position()) + ": " + why;
    text.clear();
    for (size_t i = 0; i < stack.size(); ++i) text += (i ? " " : "") + stack[i].text;
    text += " <damaged>";
    return false;
  };
  while (!r.atEnd()) {
    size_t start = r.position();
    uint8_t op = r.u8();
    uint16_t length = r.u16();
    auto operand = r.bytes(length);
    // Rewinds to the element's start, so the reported position is where the broken element begins
    // rather than where reading stopped.
    if (!r.ok()) {
      r.seek(start);
      return damaged("element runs past the end");
    }
    ByteReader o(operand);
    auto atom = [&](std::string s) { stack.push_back({std::move(s), kAtom}); };
    const script::OpcodeRow* entry = script::findOpcode(op);
    if (!entry) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "unknown opcode 0x%02X", op);
      return damaged(buf);
    }
    const std::string symbol(entry->symbol);
    switch (entry->form) {
      case OpcodeForm::Integer:
        // The operand width comes from the table row; any size other than 1, 2 or 4 is read as 8
        // bytes.
        switch (entry->operandBytes) {
          case 1:
            atom(std::to_string(o.i8()));
            break;
          case 2:
            atom(std::to_string(o.i16()));
            break;
          case 4:
            atom(std::to_string(o.i32()));
            break;
          default:
            atom(std::to_string(o.i64()));
            break;
        }
        break;
      case OpcodeForm::Real: {
        char buf[64];
        // %.17g gives enough digits to round-trip a double. A result without '.', 'e', 'n' or 'i'
        // gets ".0" appended, so 3.0 shows as "3.0" rather than "3", while "inf" and "nan" are
        // left as they are.
        std::snprintf(buf, sizeof buf, "%.17g", o.f64());
        std::string s = buf;
        if (s.find_first_of(".eni") == std::string::npos) s += ".0";
        atom(s);
        break;
      }
      case OpcodeForm::Text: {
        // The first operand byte is the delimiter, and a trailing copy of it is dropped; the bytes
        // " a b " show as "ab".
        if (operand.empty()) return damaged("text literal without a delimiter");
        std::string_view body(reinterpret_cast<const char*>(operand.data()) + 1,
                              operand.size() - 1);
        char delimiter = char(operand[0]);
        if (!body.empty() && body.back() == delimiter) body.remove_suffix(1);
        atom(quoteText(body, false));
        break;
      }
      case OpcodeForm::Variable:
      case OpcodeForm::OpenIndex:
      case OpcodeForm::WholeVariable: {
        uint8_t prefix = o.u8();
        uint16_t number = o.u16();
        if (!o.ok()) return damaged("variable element too short");
        std::string name = prefixText(prefix) + names(number);
        if (entry->form == OpcodeForm::Variable)
          atom(name);
        else if (entry->form == OpcodeForm::WholeVariable)
          atom(name + "[]");
        else
          stack.push_back({name, kAtom, true, prefix, number});
        break;
      }
      case OpcodeForm::CloseIndex: {
        std::vector<std::string> indices;
        // Items above the marker are the subscripts. They are collected back into push order, so
        // subscripts i then j give "a[i][j]".
        while (!stack.empty() && !stack.back().indexMarker) {
          indices.insert(indices.begin(), stack.back().text);
          stack.pop_back();
        }
        if (stack.empty()) return damaged("')' without an open index");
        Item& v = stack.back();
        for (const auto& i : indices) v.text += "[" + i + "]";
        v.indexMarker = false;
        break;
      }
      case OpcodeForm::Prefix:
      case OpcodeForm::Function: {
        // A marker is not a value, so an operator applied directly to an open index counts as
        // damage.
        if (stack.empty() || stack.back().indexMarker)
          return damaged("operator without an operand");
        Item& top = stack.back();
        if (entry->form == OpcodeForm::Prefix) {
          // The operand is parenthesised only when it binds more loosely than the operator, so
          // "-x" stays bare but "-(a + b)" keeps its parentheses.
          top.text =
              symbol + (top.precedence >= entry->precedence ? top.text : "(" + top.text + ")");
          top.precedence = entry->precedence;
        } else {
          top.text = symbol + "(" + top.text + ")";
          top.precedence = kAtom;
        }
        break;
      }
      case OpcodeForm::Separator:
        break;
      case OpcodeForm::Infix: {
        if (stack.size() < 2 || stack.back().indexMarker || stack[stack.size() - 2].indexMarker)
          return damaged("operator '" + symbol + "' without two operands");
        Item right = std::move(stack.back());
        stack.pop_back();
        Item& left = stack.back();
        const int precedence = entry->precedence;
        // Appended in place: a chain a + b + ... + z then grows the left text once per
        // operator instead of copying it, which made a long chain cost quadratic time.
        if (left.precedence < precedence) left.text = "(" + left.text + ")";
        left.text += " " + symbol + " ";
        if (right.precedence <= precedence)
          left.text += "(" + right.text + ")";
        else
          left.text += right.text;
        left.precedence = precedence;
        break;
      }
    }
  }
  // An open index still on the stack at the end means its closing element is missing.
  for (const auto& item : stack)
    if (item.indexMarker) return damaged("array index not closed");
  text.clear();
  // Several leftover items, as in a list of values, are joined with commas; bytecode with no
  // elements gives "<empty>".
  for (size_t i = 0; i < stack.size(); ++i) text += (i ? ", " : "") + stack[i].text;
  if (stack.empty()) text = "<empty>";
  return true;
}

}  // namespace vx::disasm
