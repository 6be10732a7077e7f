// One compiled script in the form the dispatch loop wants it: flat per-instruction
// arrays (handler, argument count, first argument, value-count word, line) indexed
// by the instruction index, so that running an instruction is one indirect call.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "script/CommandHandler.h"
#include "script/format/ScriptFiles.h"

namespace vx::script {

using format::ArgumentRecord;
using format::InstructionRecord;

// Up to 16 values of each kind travel through a call or a return; they are numbered
// from 1, so their arrays keep an unused entry 0.
constexpr int kMaxCallValues = 16;
constexpr int kCallValueSlots = kMaxCallValues + 1;
struct CallValueCounts {
  int integers = 0;
  int reals = 0;
  int strings = 0;
};
inline CallValueCounts callValueCounts(uint16_t word) {
  auto c = format::unpackValueCounts(word);
  auto clamp = [](int n) { return n > kMaxCallValues ? kMaxCallValues : n; };
  return {clamp(c.integers), clamp(c.reals), clamp(c.strings)};
}

struct CompiledScript {
  bool loaded = false;
  int32_t count = 0;
  // Dispatch pair: 0 = the pause-aware prologue, 1 = the command handlers.
  std::vector<CommandHandler> dispatch[2];
  format::ScriptFile file;
  // Index into file.arguments of each instruction's first record.
  std::vector<uint32_t> firstArgument;
  // Per argument record: the label pre-resolved at load for jumps and calls, or -1.
  // Kept beside the record so the record's own fields stay readable.
  std::vector<int32_t> resolvedLabel;

  std::span<const ArgumentRecord> argumentsOf(int32_t index) const {
    return {file.arguments.data() + firstArgument[index], file.instructions[index].argumentCount};
  }
  int32_t resolvedLabelOf(const ArgumentRecord& a) const {
    return resolvedLabel[&a - file.arguments.data()];
  }
  // The bytes of an argument's expression; empty when the record points outside
  // the expression section.
  std::span<const uint8_t> expressionOf(const ArgumentRecord& a) const {
    const auto& e = file.expressions;
    if (a.offset > e.size() || a.length > e.size() - a.offset) return {};
    return {e.data() + a.offset, a.length};
  }
  int32_t lineOf(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < file.lines.size() ? file.lines[index] : 0;
  }
};

}  // namespace vx::script
