// The script machine's files: "vxbin\vxt.vbn" (header), "vxbin\vxt_list.vbn" (script
// list) and "vxbin\vxt%05d.vbn" (one compiled script, sections scrambled with the
// script key).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

inline constexpr uint32_t kScriptFormatVersion = 555;

struct ScriptHeaderFile {
  uint32_t version = kScriptFormatVersion;
  int32_t lastVariableNumber = 0;  // the variable table has this + 1 slots
  int32_t recordedValue = 0;       // integer system variable 124
  // The title code the scripts were compiled for, after the fixed fields (a length
  // byte and the code). Empty when the file does not name one.
  std::string titleCode;
};
std::vector<uint8_t> encodeScriptHeader(const ScriptHeaderFile& file);
// Only the layout is checked here; the version is the loader's business.
DecodeStatus decodeScriptHeader(std::span<const uint8_t> bytes, ScriptHeaderFile& out);

struct ScriptListFile {
  struct Entry {
    int32_t number;
    std::string name;  // CP932 as the author wrote it
    int32_t value = 0;
  };
  std::vector<Entry> entries;
};
std::vector<uint8_t> encodeScriptList(const ScriptListFile& file);
// Also rejects an entry whose number is not below the entry count.
DecodeStatus decodeScriptList(std::span<const uint8_t> bytes, ScriptListFile& out);

// The name of script n's file inside vxbin\ ("vxt00003.vbn").
std::string scriptFileName(int number);

// Value-count word of call and return instructions: how many integer, real and
// string values the instruction passes (each 0 ... 16).
struct ValueCounts {
  int integers = 0;
  int reals = 0;
  int strings = 0;
};
uint16_t packValueCounts(const ValueCounts& counts);
ValueCounts unpackValueCounts(uint16_t word);

struct InstructionRecord {
  uint8_t slot = 0;
  uint8_t argumentCount = 0;
  uint16_t valueCount = 0;
};

struct ArgumentRecord {
  uint8_t param = 0;
  uint8_t unused = 0;
  uint8_t evalKind = 1;  // 1 integer, 2 real, 3 text (integer arithmetic), 4 text (real)
  uint8_t op = 0;        // 0 set, 1 add, 2 subtract, 3 multiply, 4 divide
  uint32_t length = 0;   // expression length, or an instruction index for targets
  uint32_t offset = 0;   // from the start of the expression section
};

// A compiled script in file order, sections decoded (not scrambled).
struct ScriptFile {
  std::vector<InstructionRecord> instructions;
  std::vector<ArgumentRecord> arguments;  // all instructions' records, in order
  std::vector<uint8_t> expressions;
  std::vector<int32_t> lines;  // one per instruction
};

std::vector<uint8_t> encodeScript(const ScriptFile& script, const ScriptKey& key);
// Checks the section lengths against the header and the file, the instruction and
// line sections against the instruction count and the argument records against the
// argument counts. Expression ranges are checked by validateScript.
DecodeStatus decodeScript(std::span<const uint8_t> bytes, const ScriptKey& key, ScriptFile& out);

// Deeper checks for readers that walk every argument: command codes below 121, and
// each argument's expression range inside the expression section (structural target
// arguments and message markers excepted: their length field holds an index or a
// marker, checked against the instruction count where it is a target).
DecodeStatus validateScript(const ScriptFile& script);

// True when this argument's length field is not an expression length.
bool isTargetArgument(uint8_t slot, size_t position);
bool isMarkerArgument(uint8_t slot, size_t position);

}  // namespace vx::script::format
