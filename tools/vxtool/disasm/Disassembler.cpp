/*
 * Builds the disassembly listing. disassembleGame looks up each vxbin file by name and decodes the
 * command table (falling back to the built-in one), a config header line, the labels and the
 * script list. It derives the script key from the title code, then decodes each listed script and
 * passes it, with its own labels, to listScript. listScript writes one line per instruction,
 * walking the shared argument array with a running offset and rendering each argument's expression
 * bytes through expressionToInfix. All damage found goes into `problems`, and the listing keeps
 * whatever could be read.
 */
#include "vxtool/disasm/Disassembler.h"

#include <cstdio>
#include <cstdlib>

#include "base/ShiftJis.h"
#include "script/CommandTable.h"
#include "script/format/ConfigFile.h"
#include "vxtool/disasm/ExpressionPrinter.h"

namespace vx::disasm {

namespace fmt = script::format;
namespace slot = script::slot;

namespace {

// Indexed by an argument's op field; an op beyond the array is shown as "=?" instead of being read
// past the end.
const char* const kOperatorText[] = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};

// Falls back to "p" plus the index when the slot lies beyond the table or the parameter has no
// name; for example, parameter 2 of an unnamed entry shows as "p2".
std::string paramName(const fmt::CommandTableFile& commands, int slotNumber, int param) {
  if (slotNumber < int(commands.commands.size())) {
    const auto& c = commands.commands[size_t(slotNumber)];
    if (param < int(c.params.size()) && !c.params[size_t(param)].name.empty())
      return sjis::toUtf8Lossy(c.params[size_t(param)].name);
  }
  return "p" + std::to_string(param);
}

// A slot without a named entry shows as "SLOT_" plus its number, e.g. "SLOT_57", so commands
// beyond the table still list.
std::string commandName(const fmt::CommandTableFile& commands, int slotNumber) {
  if (slotNumber < int(commands.commands.size()) &&
      !commands.commands[size_t(slotNumber)].name.empty())
    return sjis::toUtf8Lossy(commands.commands[size_t(slotNumber)].name);
  return "SLOT_" + std::to_string(slotNumber);
}

}  // namespace

std::string listScript(const fmt::ScriptFile& s, int number, const fmt::CommandTableFile& commands,
                       const std::vector<const fmt::LabelRecord*>& labels,
                       const VariableNamer& names, std::vector<std::string>& problems) {
  std::string out;
  std::string where = "script " + std::to_string(number);
  // A validation failure is recorded, but listing goes on so the damage can be seen in context.
  if (auto v = fmt::validateScript(s); !v.ok()) problems.push_back(where + ": " + v.error);
  // The arguments of all instructions sit in one array. `first` is the index where the current
  // instruction's arguments start, and it advances by argumentCount after each instruction.
  size_t first = 0;
  for (size_t k = 0; k < s.instructions.size(); ++k) {
    // Labels are matched by instruction index, so every label on an instruction is printed above
    // it, in the order given.
    for (const auto* l : labels)
      if (size_t(l->instruction) == k)
        out += "*" + sjis::toUtf8Lossy(l->name) + "    ; block depth " +
               std::to_string(l->blockDepth) + ", loop depth " + std::to_string(l->loopDepth) +
               "\n";
    const auto& ins = s.instructions[k];
    char head[64];
    std::snprintf(head, sizeof head, "%5zu  line %-5d ", k, s.lines[k]);
    std::string line = head + commandName(commands, ins.slot);
    if (ins.slot == slot::kCall || ins.slot == slot::kReturn) {
      // Calls and returns carry packed counts of integer, real and text values, which are unpacked
      // for display.
      auto c = fmt::unpackValueCounts(ins.valueCount);
      line += " {" + std::to_string(c.integers) + " int, " + std::to_string(c.reals) + " real, " +
              std::to_string(c.strings) + " text}";
    }
    // The bound on arguments.size() keeps an argument count that overruns the array from reading
    // past it; the arguments beyond the array are not shown.
    for (size_t p = 0; p < ins.argumentCount && first + p < s.arguments.size(); ++p) {
      const auto& a = s.arguments[first + p];
      if (fmt::isMarkerArgument(ins.slot, p)) {
        // A marker argument reuses its four byte fields as one 32-bit message number, with param
        // lowest and op highest. For example, param 1 and op 2 with the other fields 0 give 1 + (2
        // << 24) = 33554433.
        uint32_t marker = uint32_t(a.param) | uint32_t(a.unused) << 8 | uint32_t(a.evalKind) << 16 |
                          uint32_t(a.op) << 24;
        line += " message=" + std::to_string(marker) + " line=" + std::to_string(a.length);
        continue;
      }
      std::string name = paramName(commands, ins.slot, a.param);
      if (fmt::isTargetArgument(ins.slot, p)) {
        // A target argument holds a position in `length`, shown after "@", and has no expression
        // bytes.
        line += std::string(p == 0 ? " " : ", ") + name + "=@" + std::to_string(a.length);
        continue;
      }
      // Checking length against size minus offset, after offset <= size has been checked, keeps
      // the sum offset + length from overflowing.
      if (a.offset > s.expressions.size() || a.length > s.expressions.size() - a.offset) {
        line += std::string(p == 0 ? " " : ", ") + name + "=<outside the expression section>";
        continue;
      }
      std::span<const uint8_t> code(s.expressions.data() + a.offset, a.length);
      std::string text;
      // The first argument of a text command is raw CP932 text rather than bytecode, so it is
      // quoted with escapes instead of being decoded.
      if (ins.slot == slot::kText && p == 0) {
        text = quoteText(std::string_view(reinterpret_cast<const char*>(code.data()), code.size()),
                         true);
      } else {
        std::string error;
        // On damage, expressionToInfix still leaves the partial text, and that text is shown on
        // the line.
        if (!expressionToInfix(code, names, text, error))
          problems.push_back(where + ", instruction " + std::to_string(k) + ": " + error);
      }
      const char* op = a.op < std::size(kOperatorText) ? kOperatorText[a.op] : "=?";
      // Assignments read as they were written: target, operator, value.
      if (ins.slot == slot::kLet && p == 0)
        line += " " + text + " " + op;
      else if (ins.slot == slot::kLet && p == 1)
        line += " " + text;
      else
        line += std::string(p == 0 ? " " : ", ") + name + op + text;
    }
    first += ins.argumentCount;
    out += line + "\n";
  }
  return out;
}

// Each "NUMBER NAME" line maps a variable number to the text after the first space; "1005 score"
// names variable 1005 "score". Lines without a space, non-numeric lines (strtoul gives 0) and
// numbers outside 1000..65535 are ignored, and a later line for the same number wins.
VariableNamer namerFromSymbols(const std::string& text) {
  std::map<uint16_t, std::string> table;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t space = line.find(' ');
    if (space != std::string::npos) {
      unsigned long number = std::strtoul(line.c_str(), nullptr, 10);
      if (number >= 1000 && number <= 65535) table[uint16_t(number)] = line.substr(space + 1);
    }
    start = end + 1;
  }
  // The table is captured by value, so the namer stays usable after `text` is gone; numbers not in
  // the table fall back to defaultVariableName.
  return [table](uint16_t number) {
    auto it = table.find(number);
    return it != table.end() ? it->second : defaultVariableName(number);
  };
}

bool disassembleGame(const GameFiles& files, const std::string& titleCode, std::string& listing,
                     std::vector<std::string>& problems, const VariableNamer& names) {
  // Each lookup of an absent file records a "missing" problem, so even a missing config or label
  // file makes the result false.
  auto find = [&](const std::string& name) -> const std::vector<uint8_t>* {
    auto it = files.find(name);
    if (it == files.end()) {
      problems.push_back(name + ": missing");
      return nullptr;
    }
    return &it->second;
  };
  // Starts from the built-in table, which is replaced only when vxc.vbn decodes successfully.
  fmt::CommandTableFile commands = fmt::commandTableFileFromTable();
  if (const auto* bytes = find("vxc.vbn")) {
    fmt::CommandTableFile read;
    if (auto s = fmt::decodeCommandTable(*bytes, read); s.ok())
      commands = std::move(read);
    else
      problems.push_back("vxc.vbn: " + s.error + " (listing with the built-in table)");
  }
  if (const auto* bytes = find("vxcfg.vbn")) {
    fmt::GameConfigFile config;
    if (auto s = fmt::decodeGameConfig(*bytes, config); s.ok())
      listing += "; title \"" + sjis::toUtf8Lossy(config.title) + "\", screen " +
                 std::to_string(config.width) + " x " + std::to_string(config.height) + "\n";
    else
      problems.push_back("vxcfg.vbn: " + s.error);
  }
  listing += "; title code " + titleCode + "\n";
  // A missing or damaged label file leaves `labels` empty, and the scripts then list without
  // labels.
  fmt::LabelFile labels;
  if (const auto* bytes = find("vxl.vbn"))
    if (auto s = fmt::decodeLabels(*bytes, labels); !s.ok())
      problems.push_back("vxl.vbn: " + s.error);
  fmt::ScriptListFile list;
  const auto* listBytes = find("vxt_list.vbn");
  // Without the script list there is nothing to iterate, so the whole listing stops here.
  if (!listBytes) return false;
  if (auto s = fmt::decodeScriptList(*listBytes, list); !s.ok()) {
    problems.push_back("vxt_list.vbn: " + s.error);
    return false;
  }
  // The key is derived once from the title code; with a wrong code, every script fails to decode.
  fmt::ScriptKey key = fmt::scriptKeyFromTitleCode(titleCode);
  for (const auto& entry : list.entries) {
    std::string fileName = fmt::scriptFileName(entry.number);
    listing += "\n; script " + std::to_string(entry.number) + ": " + sjis::toUtf8Lossy(entry.name) +
               " (" + fileName + ")\n";
    const auto* bytes = find(fileName);
    // A missing script file keeps its header line in the listing, and listing moves on to the next
    // script.
    if (!bytes) continue;
    fmt::ScriptFile script;
    if (auto s = fmt::decodeScript(*bytes, key, script); !s.ok()) {
      problems.push_back(fileName + ": " + s.error +
                         " (a wrong title code also shows up like this)");
      continue;
    }
    std::vector<const fmt::LabelRecord*> own;
    // Labels are filtered by script number; the pointers stay valid because labels.labels is not
    // changed afterwards.
    for (const auto& l : labels.labels)
      if (l.script == entry.number) own.push_back(&l);
    listing += listScript(script, entry.number, commands, own, names, problems);
  }
  // Any recorded problem, including validation findings, makes the result false.
  return problems.empty();
}

}  // namespace vx::disasm
