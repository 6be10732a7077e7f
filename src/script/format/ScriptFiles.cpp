/*
 * Encodes and decodes the script header, the script list and each compiled script, and checks a
 * decoded script further. A compiled script is a header of section lengths followed by four
 * sections (instructions, arguments, expressions, line numbers), each scrambled on its own with
 * the script key. decodeScript checks that the sections fit the file and agree with each other.
 * validateScript then walks the instructions and their arguments together, using isTargetArgument
 * and isMarkerArgument to tell which length fields are not expression lengths.
 */
#include "script/format/ScriptFiles.h"

#include <cstdio>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "script/CommandTable.h"

namespace vx::script::format {

std::vector<uint8_t> encodeScriptHeader(const ScriptHeaderFile& file) {
  ByteWriter w;
  w.text(kScriptHeaderSignature);
  w.u32(file.version);
  w.i32(file.lastVariableNumber);
  w.i32(file.recordedValue);
  // The title code is optional and follows the fixed fields; with an empty code the file ends
  // after recordedValue, which the decoder reads as no code.
  if (!file.titleCode.empty()) {
    w.u8(uint8_t(file.titleCode.size()));
    w.text(file.titleCode);
  }
  return w.take();
}

DecodeStatus decodeScriptHeader(std::span<const uint8_t> bytes, ScriptHeaderFile& out) {
  ByteReader r(bytes);
  r.skip(4);
  ScriptHeaderFile file;
  file.version = r.u32();
  file.lastVariableNumber = r.i32();
  file.recordedValue = r.i32();
  if (!r.ok()) return DecodeStatus::failure("script header: file too short");
  // The recorded title code is optional; anything that is not a valid code is ignored.
  if (r.remaining() > 0) {
    const uint8_t length = r.u8();
    std::string code(r.text(length));
    // A length byte without enough bytes after it, or an invalid code, leaves titleCode empty
    // without failing the decode.
    if (r.ok() && isValidTitleCode(code)) file.titleCode = std::move(code);
  }
  out = file;
  return DecodeStatus::success();
}

std::vector<uint8_t> encodeScriptList(const ScriptListFile& file) {
  ByteWriter w;
  w.text(kScriptListSignature);
  w.i32(int32_t(file.entries.size()));
  for (const auto& e : file.entries) {
    w.i32(e.number);
    w.i32(int32_t(e.name.size()));
    w.text(e.name);
    w.zeros(16);
    w.i32(e.value);
  }
  return w.take();
}

DecodeStatus decodeScriptList(std::span<const uint8_t> bytes, ScriptListFile& out) {
  ByteReader r(bytes);
  r.skip(8);
  int32_t count = r.i32();
  if (!r.ok()) return DecodeStatus::failure("script list: header too short");
  // 28 bytes is the smallest entry (number, name length, empty name, 16 zero bytes, value), so a
  // larger count cannot fit the rest of the file.
  if (count < 0 || size_t(count) > r.remaining() / 28)
    return DecodeStatus::failure("script list: count " + std::to_string(count) +
                                 " does not fit the file");
  ScriptListFile file;
  file.entries.resize(size_t(count));
  for (auto& e : file.entries) {
    e.number = r.i32();
    int32_t length = r.i32();
    // A negative name length puts the reader into failure, so the ok check below rejects the
    // entry.
    if (length < 0) r.fail();
    e.name = std::string(r.text(size_t(length)));
    r.skip(16);
    e.value = r.i32();
    if (!r.ok()) return DecodeStatus::failure("script list: entries run past the end");
    if (e.number < 0 || e.number >= count)
      return DecodeStatus::failure("script list: script number " + std::to_string(e.number) +
                                       " not below the count " + std::to_string(count),
                                   msg::kScriptNumberOutsideList);
  }
  out = std::move(file);
  return DecodeStatus::success();
}

std::string scriptFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "vxt%05d.vbn", number);
  return name;
}

uint16_t packValueCounts(const ValueCounts& c) {
  unsigned reals = unsigned(c.reals);
  // Bits 0-2 hold reals / 4, bits 3-7 integers, bits 9-13 strings and bits 14-15 reals % 4; e.g. 2
  // integers, 5 reals and 1 string give 1 + 16 + 512 + 16384 = 16913.
  return uint16_t((reals / 4 & 7) | (unsigned(c.integers) & 31) << 3 |
                  (unsigned(c.strings) & 31) << 9 | (reals % 4) << 14);
}

ValueCounts unpackValueCounts(uint16_t w) {
  return {(w >> 3) & 31, (w & 7) * 4 + (w >> 14), (w >> 9) & 31};
}

namespace {
constexpr size_t kInstructionSize = 4;
constexpr size_t kArgumentSize = 12;

// Takes the section by value, so scrambling the copy of the caller's expressions leaves the
// ScriptFile unchanged.
void writeScrambled(ByteWriter& w, std::vector<uint8_t> section, const ScriptKey& key) {
  scrambleSection(section, key);
  w.bytes(section);
}
}  // namespace

std::vector<uint8_t> encodeScript(const ScriptFile& s, const ScriptKey& key) {
  // The sections are built first so that their byte sizes can go into the header ahead of them.
  ByteWriter instructions, arguments, lines;
  for (const auto& i : s.instructions) {
    instructions.u8(i.slot);
    instructions.u8(i.argumentCount);
    instructions.u16(i.valueCount);
  }
  for (const auto& a : s.arguments) {
    arguments.u8(a.param);
    arguments.u8(a.unused);
    arguments.u8(a.evalKind);
    arguments.u8(a.op);
    arguments.u32(a.length);
    arguments.u32(a.offset);
  }
  for (int32_t line : s.lines) lines.i32(line);
  ByteWriter w;
  w.text(kScriptSignature);
  w.i32(int32_t(s.instructions.size()));
  w.i32(int32_t(instructions.size()));
  w.i32(int32_t(arguments.size()));
  w.i32(int32_t(s.expressions.size()));
  w.i32(int32_t(lines.size()));
  w.u32(0);
  // Each section is scrambled separately, so each one restarts at key byte 0, as decodeScript
  // expects.
  writeScrambled(w, instructions.take(), key);
  writeScrambled(w, arguments.take(), key);
  writeScrambled(w, s.expressions, key);
  writeScrambled(w, lines.take(), key);
  return w.take();
}

DecodeStatus decodeScript(std::span<const uint8_t> bytes, const ScriptKey& key, ScriptFile& out) {
  ByteReader r(bytes);
  r.skip(8);
  int32_t count = r.i32();
  int32_t sizes[4];
  for (auto& size : sizes) size = r.i32();
  r.skip(4);
  if (!r.ok()) return DecodeStatus::failure("script: header too short");
  static const char* const kSectionNames[] = {"instruction", "argument", "expression",
                                              "line-number"};
  size_t total = 0;
  for (int k = 0; k < 4; ++k) {
    if (sizes[k] < 0)
      return DecodeStatus::failure(std::string("script: negative ") + kSectionNames[k] +
                                   " section length");
    total += size_t(sizes[k]);
  }
  // Checking the total here lets the section reads below proceed without further bounds checks.
  if (total > r.remaining())
    return DecodeStatus::failure("script: sections (" + std::to_string(total) +
                                 " bytes) longer than the file (" + std::to_string(r.remaining()) +
                                 " bytes after the header)");
  // The count must match the section exactly: e.g. 10 instructions need 40 bytes here and 40 more
  // in the line-number section.
  if (count < 0 || size_t(sizes[0]) != size_t(count) * kInstructionSize)
    return DecodeStatus::failure("script: instruction section of " + std::to_string(sizes[0]) +
                                 " bytes does not hold " + std::to_string(count) + " instructions");
  if (size_t(sizes[3]) != size_t(count) * 4)
    return DecodeStatus::failure("script: line-number section does not match the instructions");

  std::vector<uint8_t> sections[4];
  for (int k = 0; k < 4; ++k) {
    auto view = r.bytes(size_t(sizes[k]));
    sections[k].assign(view.begin(), view.end());
    // Unscrambled per section, restarting at key byte 0 each time, mirroring the encoder.
    scrambleSection(sections[k], key);
  }
  ScriptFile s;
  ByteReader ir(sections[0]);
  s.instructions.resize(size_t(count));
  size_t argumentTotal = 0;
  for (auto& i : s.instructions) {
    i.slot = ir.u8();
    i.argumentCount = ir.u8();
    i.valueCount = ir.u16();
    argumentTotal += i.argumentCount;
  }
  // The argument section's size can be checked only now: the sum of all argument counts times 12
  // bytes; e.g. counts 2, 0 and 3 require 60 bytes.
  if (size_t(sizes[1]) != argumentTotal * kArgumentSize)
    return DecodeStatus::failure("script: argument section of " + std::to_string(sizes[1]) +
                                 " bytes does not hold the " + std::to_string(argumentTotal) +
                                 " argument records the instructions name");
  ByteReader ar(sections[1]);
  s.arguments.resize(argumentTotal);
  for (auto& a : s.arguments) {
    a.param = ar.u8();
    a.unused = ar.u8();
    a.evalKind = ar.u8();
    a.op = ar.u8();
    a.length = ar.u32();
    a.offset = ar.u32();
  }
  s.expressions = std::move(sections[2]);
  ByteReader lr(sections[3]);
  s.lines.resize(size_t(count));
  for (auto& line : s.lines) line = lr.i32();
  out = std::move(s);
  return DecodeStatus::success();
}

bool isTargetArgument(uint8_t slot, size_t position) {
  switch (slot) {
    case slot::kIf:
      return position == 1 || position == 2;
    case slot::kElse:
      return position == 1;
    case slot::kLoop:
      return position == 1;
    default:
      return false;
  }
}

bool isMarkerArgument(uint8_t slot, size_t position) {
  return slot == slot::kTextEnd && position == 0;
}

DecodeStatus validateScript(const ScriptFile& s) {
  // first indexes the first argument record of instruction k; it assumes arguments holds the sum
  // of all argument counts, as decodeScript guarantees.
  size_t first = 0;
  for (size_t k = 0; k < s.instructions.size(); ++k) {
    const auto& ins = s.instructions[k];
    std::string where = "script: instruction " + std::to_string(k);
    if (ins.slot >= kCommandSlotCount)
      return DecodeStatus::failure(where + ": command code " + std::to_string(ins.slot) +
                                   " has no slot");
    for (size_t p = 0; p < ins.argumentCount; ++p) {
      const auto& a = s.arguments[first + p];
      // A marker argument's length and offset are not checked at all.
      if (isMarkerArgument(ins.slot, p)) continue;
      if (isTargetArgument(ins.slot, p)) {
        // A target's length field is an instruction index, valid only below the instruction count.
        if (a.length >= s.instructions.size())
          return DecodeStatus::failure(where + ": jump target " + std::to_string(a.length) +
                                       " outside the script");
        continue;
      }
      // Written so that offset + length is never computed and cannot wrap: with 100 expression
      // bytes, offset 90 and length 20 fail because 20 > 100 - 90.
      if (a.offset > s.expressions.size() || a.length > s.expressions.size() - a.offset)
        return DecodeStatus::failure(where + ": argument " + std::to_string(p + 1) +
                                     " points outside the expression section");
    }
    first += ins.argumentCount;
  }
  return DecodeStatus::success();
}

}  // namespace vx::script::format
