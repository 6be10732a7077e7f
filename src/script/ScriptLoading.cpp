// Loading the compiled data in the start-up order, and lazy loading of each script:
// decode (descramble), build the per-instruction dispatch arrays, pre-resolve
// constant label names, then initialise the script's own variables.
#include <array>
#include <cstdio>

#include "base/ProcessState.h"
#include "messages/MessageNumbers.h"
#include "messages/MessageSink.h"
#include "resources/ResourceStore.h"
#include "script/CommandTable.h"
#include "script/ScriptMachine.h"
#include "script/format/CommandTableFile.h"
#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"

namespace vx::script {

namespace {
// Slot numbers and the CALL parameter are found by name at compile time; installScript uses them
// to pick the label arguments it resolves in advance.
constexpr int kGotoSlot = command("GOTO").slot;
constexpr int kCallSlot = command("CALL").slot;
constexpr int kCallLabel = command("CALL").param("label");

// Prefixes the compiled-data directory with a backslash separator, e.g. "vxe.vbn" becomes
// "vxbin\vxe.vbn".
std::string vxbin(std::string_view name) {
  return "vxbin\\" + std::string(name);
}

}  // namespace

// Without a files callback the resource store does the reading; with one, status 0 is success, -2
// and -3 pick their own messages and any other status reports the file as not found. bytes is
// written only on success.
bool ScriptMachine::loadFile(std::string_view name, std::vector<uint8_t>& bytes, bool inScript) {
  if (!files) {
    // The resource store reports its own loader messages.
    resources::ResourceBuffer buffer;
    if (resources::loadResourceFile(host.resources(), name, buffer) != 0) return false;
    bytes = std::move(buffer.bytes);
    return true;
  }
  LoadedFile file = files(name);
  if (file.status == 0) {
    bytes = std::move(file.bytes);
    return true;
  }
  int number = file.status == -2   ? msg::kPackOpenFailed
               : file.status == -3 ? msg::kCannotRead
                                   : msg::kFileNotFound;
  // inScript chooses between the script-scoped report and the plain one for the same message.
  if (inScript)
    host.messages().reportScript(number, true, {std::string(name)});
  else
    host.messages().report(number, true, {std::string(name)});
  return false;
}

void ScriptMachine::setScriptKey(std::string_view titleCode) {
  scripts.key = format::scriptKeyFromTitleCode(titleCode);
}

// Returns 0 when every step succeeds and -1 at the first failure; the || chain short-circuits, so
// no later step runs after one fails.
int ScriptMachine::loadCompiledData() {
  setScriptKey(host.process().titleCode);
  std::vector<uint8_t> bytes;
  if (!loadFile(vxbin("vxe.vbn"), bytes)) return -1;
  if (!host.loadMessageCatalogue(bytes)) {
    host.messages().report(msg::kCannotRead, true, {vxbin("vxe.vbn")});
    return -1;
  }
  // The order matters: the header creates the variable slots that initialiseVariables checks
  // numbers against, and the labels must exist before startSystemTask looks up SYSTEM_START. Key
  // -1 selects every definition that is not per-script.
  if (loadCommandTable() || loadScriptHeader() || loadScriptList() || loadVariableDefinitions() ||
      initialiseVariables(-1) || loadLabels() || startSystemTask())
    return -1;
  return 0;
}

int ScriptMachine::loadCommandTable() {
  std::vector<uint8_t> bytes;
  std::string name = vxbin("vxc.vbn");
  if (!loadFile(name, bytes)) return -1;
  format::CommandTableFile file;
  if (!format::decodeCommandTable(bytes, file).ok()) {
    host.messages().report(msg::kCannotRead, true, {name});
    return -1;
  }
  commands.assign(std::move(file));
  return 0;
}

int ScriptMachine::loadScriptHeader() {
  std::vector<uint8_t> bytes;
  std::string name = vxbin("vxt.vbn");
  if (!loadFile(name, bytes)) return -1;
  format::ScriptHeaderFile header;
  if (!format::decodeScriptHeader(bytes, header).ok()) {
    host.messages().report(msg::kCannotRead, true, {name});
    return -1;
  }
  if (header.version != format::kScriptFormatVersion) {
    host.messages().report(msg::kCompiledDataVersion, true, {int64_t{header.version}});
    return -1;
  }
  // Scripts made for another title code are scrambled with another key and would only
  // read as damaged files; the header names the code they were made for.
  if (!header.titleCode.empty() && header.titleCode != host.process().titleCode) {
    host.messages().report(msg::kOtherTitleCode, true,
                           {header.titleCode, host.process().titleCode});
    return -1;
  }
  // A negative or absurd slot count is damaged data, not a request for memory.
  if (header.lastVariableNumber < 0 || header.lastVariableNumber > 65535) {
    host.messages().report(msg::kCannotRead, true, {name});
    return -1;
  }
  variables.create(static_cast<size_t>(header.lastVariableNumber) + 1);
  scripts.headerValue = header.recordedValue;
  return 0;
}

int ScriptMachine::loadScriptList() {
  std::vector<uint8_t> bytes;
  std::string name = vxbin("vxt_list.vbn");
  if (!loadFile(name, bytes)) return -1;
  format::ScriptListFile list;
  auto status = format::decodeScriptList(bytes, list);
  if (!status.ok()) {
    host.messages().report(status.message, true, {name});
    return -1;
  }
  // Names are placed by each entry's number while values keep list order; a number outside 0 to
  // count - 1 aborts the load, and a repeated number overwrites the earlier name.
  size_t count = list.entries.size();
  scripts.names.assign(count, {});
  scripts.values.assign(count, 0);
  // Clearing before resizing leaves every slot empty, so each script is read again on first use.
  scripts.loaded.clear();
  scripts.loaded.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const auto& entry = list.entries[i];
    if (entry.number < 0 || static_cast<size_t>(entry.number) >= count) {
      host.messages().report(msg::kScriptNumberOutsideList, true, {int64_t{entry.number}});
      return -1;
    }
    scripts.names[entry.number] = entry.name;
    scripts.values[i] = entry.value;
  }
  scripts.listLoaded = true;
  return 0;
}

int ScriptMachine::loadVariableDefinitions() {
  std::vector<uint8_t> bytes;
  std::string name = vxbin("vxv.vbn");
  if (!loadFile(name, bytes)) return -1;
  if (!format::decodeVariables(bytes, definitions).ok()) {
    host.messages().report(msg::kCannotRead, true, {name});
    return -1;
  }
  return 0;
}

// The caller must have checked d.number against variables.size(), since find's result is
// dereferenced unchecked. Dimensions beyond kMaxDimensions are dropped.
bool ScriptMachine::initialiseDefinition(const format::VariableDefinition& d) {
  Variable& v = *variables.find(d.number);
  v.group = d.group;
  v.dimensionCount = static_cast<int8_t>(
      d.dimensions.size() > kMaxDimensions ? kMaxDimensions : d.dimensions.size());
  v.dimensions.fill(0);
  for (int i = 0; i < v.dimensionCount; ++i) v.dimensions[i] = d.dimensions[i];
  InitialValue value;
  value.integer = d.initialInteger;
  value.real = d.initialReal;
  std::array<char, Evaluator::kBufferBytes> text{};
  if (d.kind == format::VariableKind::String) {
    // The string's initial value is evaluated into a stack buffer, so value.text stays valid only
    // until allocateVariable returns.
    size_t n = evaluator.evalString(d.initialString, text.data());
    value.text = std::string_view(text.data(), n);
  }
  return allocateVariable(v, static_cast<uint8_t>(d.kind), value);
}

int ScriptMachine::initialiseVariables(int32_t key) {
  for (const auto& d : definitions.definitions) {
    if (d.number >= variables.size()) {
      host.messages().report(msg::kVariableOutsideTable, true, {int64_t{d.number}});
      return -1;
    }
    // Example: initialiseVariables(5) sets up only per-script variables owned by script 5, while
    // key -1 sets up all the others. The first definition that fails to allocate stops the loop
    // with -1.
    bool selected = key < 0 ? d.scope != format::VariableScope::PerScript
                            : d.scope == format::VariableScope::PerScript && d.ownerScript == key;
    if (selected && !initialiseDefinition(d)) return -1;
  }
  return 0;
}

void ScriptMachine::resetVariables(const std::array<std::array<bool, 4>, 3>& select) {
  for (const auto& d : definitions.definitions) {
    if (d.scope != format::VariableScope::Global || d.number >= variables.size()) continue;
    int kind = static_cast<int>(d.kind), group = d.group;
    // select is indexed by kind 1 to 3 and group 1 to 4; other kinds or groups and every
    // non-global definition are left as they are, and allocation failures are ignored here.
    if (kind < 1 || kind > 3 || group < 1 || group > 4 || !select[kind - 1][group - 1]) continue;
    initialiseDefinition(d);
  }
}

int ScriptMachine::loadLabels() {
  std::vector<uint8_t> bytes;
  std::string name = vxbin("vxl.vbn");
  if (!loadFile(name, bytes)) return -1;
  format::LabelFile file;
  if (!format::decodeLabels(bytes, file).ok()) {
    host.messages().report(msg::kCannotRead, true, {name});
    return -1;
  }
  std::vector<Label> list;
  list.reserve(file.labels.size());
  for (auto& r : file.labels)
    list.push_back({std::move(r.name), r.hash, r.instruction, r.script, r.blockDepth, r.loopDepth});
  // assign clamps the bucket table read from the file, so damaged bucket entries cannot start a
  // scan past the list.
  labels.assign(std::move(list), file.buckets);
  return 0;
}

int ScriptMachine::startSystemTask() {
  int32_t start = labels.find("SYSTEM_START");
  if (start < 0) {
    // Nothing to run: stop in order rather than run an unset task.
    host.messages().report(msg::kNoLabel, true, {std::string("SYSTEM_START")});
    return -1;
  }
  // The system task starts at the SYSTEM_START label; a failed entry aborts loading like a missing
  // label.
  ScriptTask& system = taskOf(*tasks.systemTask());
  if (!enterLabel(system, start)) return -1;
  return 0;
}

// Returns 1 when the script is installed and 0 otherwise. The file name is built before the range
// check so the out-of-range report can name it.
int ScriptMachine::loadScript(int32_t n) {
  std::string name = vxbin(format::scriptFileName(n));
  if (n < 0 || static_cast<size_t>(n) >= scripts.loaded.size()) {
    host.messages().report(msg::kFileNotFound, true, {name});
    return 0;
  }
  // A slot already claimed returns 1 only if that earlier load finished, and 0 without a new
  // message if it did not.
  if (scripts.loaded[n]) return scripts.loaded[n]->loaded ? 1 : 0;
  // Claim the slot first: a script whose file is missing is not read again.
  scripts.loaded[n] = std::make_unique<CompiledScript>();
  std::vector<uint8_t> bytes;
  if (!loadFile(name, bytes)) return 0;
  format::ScriptFile file;
  if (!format::decodeScript(bytes, scripts.key, file).ok()) {
    host.messages().report(msg::kCannotRead, true, {name});
    return 0;
  }
  return installScript(n, std::move(file));
}

// Numbers beyond the list grow the slot vector, and a slot already claimed by loadScript is
// reused.
int ScriptMachine::installScript(int32_t n, format::ScriptFile file) {
  if (n < 0) return 0;
  if (static_cast<size_t>(n) >= scripts.loaded.size())
    scripts.loaded.resize(static_cast<size_t>(n) + 1);
  auto& slotEntry = scripts.loaded[n];
  if (!slotEntry) slotEntry = std::make_unique<CompiledScript>();
  CompiledScript& s = *slotEntry;
  const size_t count = file.instructions.size();
  // Every instruction's records must lie inside the argument section (the decoder
  // checks this too; a hand-made image may not have been decoded).
  size_t cursor = 0;
  // firstArgument is the running sum of argument counts: counts 2, 0, 3 give 0, 2, 2 and a final
  // cursor of 5, which must not exceed the argument records. There must also be a line entry for
  // each instruction.
  s.firstArgument.assign(count, 0);
  for (size_t k = 0; k < count; ++k) {
    s.firstArgument[k] = static_cast<uint32_t>(cursor);
    cursor += file.instructions[k].argumentCount;
  }
  if (cursor > file.arguments.size() || file.lines.size() < count) {
    host.messages().report(msg::kCannotRead, true, {vxbin(format::scriptFileName(n))});
    // On rejection s.loaded stays false, so every later loadScript for this number returns 0.
    s.firstArgument.clear();
    return 0;
  }
  s.file = std::move(file);
  s.count = static_cast<int32_t>(count);
  // resolvedLabel runs parallel to the argument records, with -1 meaning not resolved in advance.
  s.resolvedLabel.assign(s.file.arguments.size(), -1);
  // Row 0 sends every instruction through the pause prologue; row 1 holds each instruction's own
  // handler.
  s.dispatch[0].assign(count, handlers.pausePrologue);
  s.dispatch[1].resize(count);
  std::array<char, Evaluator::kBufferBytes> name{};
  // Label names are evaluated in load-time mode; an argument whose evaluation fails in this mode
  // keeps -1.
  evaluator.setLoadTimeMode(true);
  for (size_t k = 0; k < count; ++k) {
    uint8_t slot = s.file.instructions[k].slot;
    // Codes beyond the table run the unknown-command handler when reached.
    s.dispatch[1][k] = slot < kCommandSlotCount ? handlers.bySlot[slot] : handlers.unknown;
    if (slot != kGotoSlot && slot != kCallSlot) continue;
    auto records = s.argumentsOf(static_cast<int32_t>(k));
    for (size_t a = 0; a < records.size(); ++a) {
      const ArgumentRecord& r = records[a];
      // For GOTO only the first argument record is a label; for CALL only records of the label
      // parameter are.
      if (slot == kGotoSlot && a > 0) break;
      if (slot == kCallSlot && r.param != kCallLabel) continue;
      size_t length = evaluator.evalString(s.expressionOf(r), name.data());
      if (evaluator.failed()) continue;
      int32_t label = labels.find(std::string_view(name.data(), length));
      // A call keeps label 0 unresolved: its marker is a non-zero index.
      if (label >= 0 && !(slot == kCallSlot && label == 0))
        s.resolvedLabel[&r - s.file.arguments.data()] = label;
    }
  }
  evaluator.setLoadTimeMode(false);
  s.loaded = true;
  // Per-script variables are set up here only once the script list has been loaded.
  if (scripts.listLoaded && initialiseVariables(n) != 0) return 0;
  return 1;
}

}  // namespace vx::script
